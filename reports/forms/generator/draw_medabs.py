#!/usr/bin/env python3
"""Medical abstract (frp_MedAbs): a drawn letter page under the hospital's letterhead, one band
per section that grows with its text and runs onto further pages, a footer on every page."""
from formkit import LETTER, caption, letterhead, rule, underlined, value, write_template

W, H = LETTER
L, R = 10.0, W - 10.0
FOOT = H - 34  # the footer's top


def title_block():
    items = [caption(L, 31, R - L, 6, 'MEDICAL ABSTRACT', 11, True, align='center', valign='center')]
    def pair(x, y, label, w_label, source, w):
        return [caption(x, y, w_label, 5, label, 8, True, valign='bottom')] + underlined(
            x + w_label, y, w, 5, source, 8, shrink=True, form=False)
    y = 40
    items += pair(L, y, 'NAME:', 13, 'db_IPD.PATNAME', 95) + pair(L + 112, y, 'AGE:', 10, 'db_Patient.AGEYY', 18) \
        + pair(L + 144, y, 'SEX:', 10, 'db_Patient.SEX', R - L - 154)
    y += 7
    items += pair(L, y, 'ADDRESS:', 17, 'db_HospRec.ADDRESS', 120) + pair(L + 144, y, 'DATE:', 11,
                                                                         'db_MedAbs1.DATE', R - L - 155)
    y += 7
    items += pair(L, y, 'DATE OF ADMISSION:', 33, 'db_IPD.ADMITTED', 55) \
        + pair(L + 96, y, 'DATE OF DISCHARGE:', 33, 'db_IPD.MEDABSDISCHARGE', R - L - 129)
    return items


def footer():
    sx, sw = W / 2 - 45, 90
    items = [rule(sx, FOOT + 8, sx + sw, FOOT + 8, 0.3),
             caption(sx, FOOT + 8.5, sw, 4.5, 'PHYSICIAN SIGNATURE OVER PRINTED NAME', 8, True, align='center'),
             caption(sx, FOOT + 14, 24, 4.5, 'LICENSE NO.', 8, True), rule(sx + 24, FOOT + 18, sx + sw, FOOT + 18),
             caption(sx, FOOT + 19.5, 24, 4.5, 'PTR NO.', 8, True), rule(sx + 24, FOOT + 23.5, sx + sw, FOOT + 23.5),
             caption(R - 40, FOOT + 25, 40, 4.5, 'F-HD-07.00', 8, family='Arial', align='right')]
    for i in items:
        i['repeat'] = True
    return items


def main():
    items = letterhead(L, R, 8) + title_block() + footer()
    header = {'name': 'recording', 'height': 9,
              'items': [caption(L, 2, R - L, 6, 'ORDER OF RECORDING', 10, True, valign='center'),
                        rule(L, 8.2, R, 8.2, 0.3)]}
    section = {'name': 'section', 'dataset': 'db_MedAbstract', 'height': 7, 'header': header,
               'items': [value(L, 0.5, 58, 6, 'TITLE', font={'family': 'Tahoma', 'size': 10, 'bold': True},
                               padding=0.4, form=False),
                         value(L + 60, 0.5, R - L - 60, 6, 'CONTENT', stretch=True, padding=0.4,
                               font={'family': 'Tahoma', 'size': 10}, form=False)]}
    page = {'name': 'page1', 'width': W, 'height': H, 'margins': 10, 'items': items,
            'flow': {'top': 62, 'bottom': FOOT - 2, 'continueTop': 12, 'bands': [section]}}
    write_template('frp_MedAbs', [page])


if __name__ == '__main__':
    main()
