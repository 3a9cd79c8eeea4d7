#!/usr/bin/env python3
"""Discharge summary (frp_DS): page 1 over the drawn replica of the hospital's form, page 2 the
continuation of the course in the ward, shown only when page 1 cannot hold it."""
from formkit import (LETTER, Replica, caption, item, letterhead, underlined, value, write_background,
                     write_template)

W, H = LETTER
L, R = 10.0, W - 10.0
DATA = {'family': 'Tahoma', 'size': 10}
# The page-1 box of the course in the ward holds four lines; a fifth sends the text to page 2.
COURSE_LINES = 4


def page1():
    p = Replica(LETTER, 'draw_ds.py', DATA)
    p.items += letterhead(L, R, 8, form=True)
    p.text(W / 2, 35, 'DISCHARGE SUMMARY', 13, bold=True, anchor='middle')
    y = 38.0
    row = 11.0
    p.boxed(L, y, 95, row, 'LAST NAME', 'db_Patient.LASTNAME', 10)
    p.boxed(L + 95, y, 25, row, 'M.I.', 'db_Patient.MI', 10, align='center')
    p.boxed(L + 120, y, R - L - 120, row, 'HOSPITAL CASE NO.', 'db_Patient.CASENO', 10)
    y += row
    p.boxed(L, y, 95, row, 'FIRST NAME', 'db_Patient.FIRSTNAME', 10)
    p.boxed(L + 95, y, 25, row, 'SEX', 'db_Patient.SEX', 10, align='center')
    p.boxed(L + 120, y, 25, row, 'AGE', 'db_Patient.AGEYY', 10, align='center')
    p.boxed(L + 145, y, R - L - 145, row, 'ROOM NO.', 'ds_Room.ROOM', 10)
    y += row
    half = (R - L) / 2
    p.boxed(L, y, half, row, 'DATE ADMITTED', 'db_Patient.DATETIMEADMITTED', 10)
    p.boxed(L + half, y, half, row, 'DATE OF DISCHARGE', 'db_Patient.DATETIMEDISCHARGED', 10)
    y += row
    p.boxed(L, y, R - L, row, 'ATTENDING PHYSICIAN(S)', 'db_IPD.ATNDGPHYSNAME', 10)
    y += row
    p.boxed(L, y, half, 16, 'ADMITTING DIAGNOSIS', 'db_Patient.ADMITINGDIAGNOSIS', 10, shrink=True)
    p.boxed(L + half, y, half, 16, 'FINAL DIAGNOSIS', 'db_Patient.PRINCIPALDIAGNOSIS', 10, shrink=True)
    y += 16
    p.boxed(L, y, R - L, 14, 'CHIEF COMPLAINT(S)', 'db_HospRec.CHIEFCOMPLAINT', 10, shrink=True)
    y += 14
    p.boxed(L, y, R - L, 44, 'BRIEF CLINICAL HISTORY AND PERTINENT PHYSICAL EXAMINATION',
            'db_DS.BRIEFCLINICALHISTORY', 10, shrink=True)
    y += 44
    p.boxed(L, y, R - L, 34, 'PERTINENT LABORATORY FINDINGS', 'db_DS.PERTINENTLABFINDINGS', 10, shrink=True)
    y += 34
    course_h = 3.0 + COURSE_LINES * 4.35 + 1.6
    p.cell(L, y, R - L, course_h, 'COURSE IN THE WARD')
    p.items.append(item(L + 0.5, y + 3.0, R - L - 1, course_h - 3.3, box='MEMO16', text='', padding=0.4,
                        wrap=True))
    y += course_h
    p.boxed(L, y, 130, row, 'DISPOSITION', 'db_HospRec.DISPOSITION', 10)
    p.cell(L + 130, y, R - L - 130, row, 'DATE ACCOMPLISHED')
    p.items.append(item(L + 130.5, y + 3.0, R - L - 131, row - 3.3, box='PRINTDATE', text='', align='center',
                        padding=0.4))
    y += row + 14
    sx, sw = W / 2 - 50, 100
    p.field(sx, y - 6.5, sw, 6, 'db_RFA1.QORNAME', 10, align='center', valign='bottom')
    p.line(sx, y, sx + sw, y, 0.3)
    p.text(W / 2, y + 3.5, "ATTENDING PHYSICIAN'S SIGNATURE OVER PRINTED NAME", 7, anchor='middle')
    p.items.append(item(R - 50, H - 12, 50, 5, box='MEMO24', text='Page 1 of 1', align='right',
                        font={'family': 'Tahoma', 'size': 8}, padding=0.2))
    print(f'discharge summary page 1 ends at {y + 4:.1f} mm')
    write_background(p.svg, 'ds_front', 'Discharge summary')
    return {'name': 'page1', 'width': W, 'height': H, 'margins': 0, 'background': 'ds_front', 'items': p.items}


def page2():
    items = letterhead(L, R, 10)
    items += [caption(L, 34, 36, 6, 'PATIENT NAME:', 10, True, valign='bottom')]
    items += underlined(L + 36, 34, R - L - 36, 6, 'db_IPD.PATNAME', 10)
    items += [caption(L, 43, R - L, 6, 'COURSE IN THE WARD (CONT.)', 9, True, align='center', valign='center'),
              caption(R - 50, H - 16, 50, 5, 'Page 2 of 2', 8, align='right', repeat=True)]
    band = {'name': 'course', 'height': 6,
            'items': [value(L, 0, R - L, 6, 'db_DS.COURSEINTHEWARD', stretch=True, padding=0.5,
                            font={'family': 'Tahoma', 'size': 9}, form=False)]}
    return {'name': 'page2', 'width': W, 'height': H, 'margins': 10, 'hidden': True, 'items': items,
            'flow': {'top': 51, 'bottom': H - 18, 'continueTop': 14, 'bands': [band]}}


def main():
    write_template('frp_DS', [page1(), page2()], DATA)


if __name__ == '__main__':
    main()
