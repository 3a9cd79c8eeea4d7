#!/usr/bin/env python3
"""Referral letter (frp_RefLetter): the hospital's own letter on a 216 x 330 mm page under its
letterhead; the clinical parts grow with their text and run onto further pages."""
from formkit import caption, letterhead, rule, underlined, value, write_template

W, H = 216.0, 330.0
L, R = 10.0, W - 10.0
LABEL = 8
PARTS = [('HISTORY OF PRESENT ILLNESS:', 'HISTORYOFPRESENTILLNESS'),
         ('PHYSICAL EXAMINATION:', 'PHYSICALEXAMINATION'), ('COURSE IN THE WARD:', 'COURSEINTHEWARD'),
         ('MEDICINE GIVEN:', 'MEDICATIONGIVEN'), ('LABORATORY EXAMINATION:', 'LABORATORYEXAMINATION'),
         ('FINAL DIAGNOSIS', 'FINALDIAGNOSIS'), ('LATEST PHYSICAL EXAMINATION', 'LATESTPHYSICALEXAMINATION'),
         ('PLANS:', 'PLANS'), ('REASON FOR REFFERAL:', 'REASONFORREFFERAL')]


def pair(x, y, label, w_label, field, w, **kw):
    return [caption(x, y, w_label, 5, label, LABEL, True, valign='bottom')] + underlined(
        x + w_label, y, w, 5, 'db_refLetter.' + field, 8, shrink=True, form=False, **kw)


def main():
    items = letterhead(L, R, 10)
    items.append(caption(L, 33, R - L, 6, 'REFFERAL LETTER', 11, True, align='center', valign='center'))
    y = 42
    items += pair(L, y, 'REFFERED TO:', 24, 'REFFEREDTO', 110) + pair(R - 55, y, 'DATE:', 11, 'REFFEREDDATE', 44, format='MM/dd/yyyy')
    y += 7
    items += pair(L, y, 'ADDRESS:', 24, 'REFFEREDADDRESS', R - L - 24)
    y += 7
    items += pair(L, y, "PATIENT'S NAME:", 29, 'PATIENTNAME', 105) + pair(R - 55, y, 'HOSP NO.', 15, 'HOSPNO', 40)
    y += 7
    items += pair(L, y, 'ADDRESS:', 24, 'ADDRESS', R - L - 24)
    y += 7
    items += pair(L, y, 'OCCUPATION:', 24, 'OCCUPATION', 70) + pair(L + 100, y, 'SEX:', 9, 'SEX', 30) \
        + pair(L + 145, y, 'AGE:', 9, 'AGE', R - L - 154)
    bands = []
    for heading, field in PARTS:
        bands.append({'name': field.lower(), 'height': 10,
                      'items': [caption(L, 1.5, R - L, 4.5, heading, LABEL, True),
                                value(L + 4, 6, R - L - 4, 4, 'db_refLetter.' + field, stretch=True, padding=0.3,
                                      font={'family': 'Tahoma', 'size': 7}, form=False)]})
    half = (R - L) / 2
    sig = []
    for x, field, caption_text in [(L, 'MEDICALDIRECTOR', 'NOTED BY:               MEDICAL DIRECTOR'),
                                   (L + half + 5, 'REFFEREDBY', 'REFFERED BY:      ATTENDING/RESIDENT PHYSICIAN')]:
        w = half - 5
        sig += [value(x, 14, w, 5, 'db_refLetter.' + field, align='center', valign='bottom', shrink=True,
                      font={'family': 'Tahoma', 'size': 8}, form=False),
                rule(x, 19.2, x + w, 19.2, 0.3),
                caption(x, 19.8, w, 4.5, caption_text, 8, align='center')]
    bands.append({'name': 'signatures', 'height': 26, 'items': sig})
    page = {'name': 'page1', 'width': W, 'height': H, 'margins': 10, 'items': items,
            'flow': {'top': 78, 'bottom': H - 12, 'continueTop': 12, 'bands': bands}}
    write_template('frp_RefLetter', [page])


if __name__ == '__main__':
    main()
