#!/usr/bin/env python3
"""OB history and physical examination (frp_OB): one letter page over the drawn replica of the
hospital's form."""
from formkit import LETTER, Replica, letterhead, write_background, write_template

W, H = LETTER
L, R = 10.0, W - 10.0
DATA = {'family': 'Tahoma', 'size': 8}


def page():
    p = Replica(LETTER, 'draw_ob.py', DATA)
    p.items += letterhead(L, R, 8, form=True)
    p.text(W / 2, 35, 'OBSTETRICAL HISTORY AND PHYSICAL EXAMINATION', 12, bold=True, anchor='middle')
    y, row = 38.0, 9.0
    p.boxed(L, y, 95, row, 'NAME', 'db_IPD.PATNAME', shrink=True)
    p.boxed(L + 95, y, 18, row, 'AGE', 'db_Patient.AGEYY', align='center')
    p.boxed(L + 113, y, 35, row, 'DATE ADMITTED', 'db_Patient.DATETIMEADMITTED', align='center', shrink=True)
    p.boxed(L + 148, y, R - L - 148, row, 'ATTENDING PHYSICIAN', 'db_IPD.ATNDGPHYSNAME', align='center',
            shrink=True)
    y += row + 2
    # Dates of the pregnancy and the OB score, one under another, beside the history table.
    top = y
    for i, (label, field) in enumerate([('LMP', 'LMP'), ('EDC', 'EDC'), ('AOG', 'AOG')]):
        yy = top + i * 6.5
        p.cell(L, yy, 12, 6.5, None)
        p.text(L + 1.2, yy + 4.3, label, 7, bold=True)
        p.cell(L + 12, yy, 30, 6.5)
        p.field(L + 12.3, yy + 0.3, 29.4, 5.9, 'ds_OB.' + field, align='center', valign='center', shrink=True)
    score = [('G', 'GRAVIDA'), ('P', 'PARAGRAVIDA'), ('F', 'FULLTERM'), ('P', 'PREMATURE'), ('A', 'ABORTION'),
             ('L', 'LIVING')]
    p.text(L, top + 24, 'OB SCORE', 7, bold=True)
    for i, (label, field) in enumerate(score):
        yy = top + 26 + i * 5
        p.cell(L, yy, 8, 5)
        p.text(L + 2.6, yy + 3.6, label, 7, bold=True)
        p.cell(L + 8, yy, 14, 5)
        p.field(L + 8.2, yy + 0.2, 13.6, 4.6, 'ds_OB.' + field, align='center', valign='center',
                font={'family': 'Tahoma', 'size': 8, 'bold': True})
    # The OB history table: rows G1 to G5.
    tx = L + 46
    cols = [('', 8), ('YEAR', 14), ('PLACE OF CONFINEMENT', 38), ('AOG', 14), ('MANNER OF DELIVERY', 26),
            ('PRESENTATION', 22), ('COMPLICATIONS', R - tx - 122)]
    fields = ['YEAR', 'PLACEOFCONF', 'AOG', 'MANNEROFDEL', 'PRESENTATION', 'COMPLICATIONS']
    p.svg.rect(tx, top, R - tx, 6, 0.25, '#eeeeee')
    x = tx
    for label, w in cols:
        p.cell(x, top, w, 6)
        p.text(x + w / 2, top + 4, label, 6, bold=True, anchor='middle')
        x += w
    for r in range(1, 6):
        yy = top + 6 + (r - 1) * 9
        x = tx
        for c, (label, w) in enumerate(cols):
            p.cell(x, yy, w, 9)
            if c == 0:
                p.text(x + w / 2, yy + 5.5, f'G{r}', 7, bold=True, anchor='middle')
            else:
                p.field(x + 0.2, yy + 0.2, w - 0.4, 8.6, f'ds_OB.{fields[c - 1]}{r}', shrink=True,
                        font={'family': 'Tahoma', 'size': 7}, valign='center', align='center')
            x += w
    y = max(top + 6 + 5 * 9, top + 26 + len(score) * 5) + 4
    for caption, field, h in [('HISTORY OF PRESENT ILLNESS', 'HISTORYOFPRESENTILLNESS', 30),
                              ('PRENATAL HISTORY', 'PRENATALHISTORY', 20),
                              ('PHYSICAL EXAMINATION', 'PHYSICALEXAM', 18)]:
        p.boxed(L, y, R - L, h, caption, 'ds_OB.' + field, shrink=True)
        y += h
    vitals = [('BP', 'BP'), ('HR', 'HR'), ('RR', 'RR'), ('TEMP', 'TEMP'), ('WEIGHT', 'PATWEIGHT')]
    vw = (R - L) / len(vitals)
    p.svg.rect(L, y, R - L, 8, 0.25)
    for i, (label, field) in enumerate(vitals):
        x = L + i * vw
        p.text(x + 1.5, y + 5.3, label + ':', 7, bold=True)
        p.field(x + 13, y + 1.2, vw - 15, 5.6, 'ds_OB.' + field, valign='center')
        p.line(x + 13, y + 6.8, x + vw - 2, y + 6.8, 0.2)
    y += 10
    for caption, field in [('SKIN', 'SKIN'), ('HEENT', 'HEENT'), ('CHEST/LUNGS', 'CHEST'),
                           ('CARDIOVASCULAR', 'CVS'), ('ABDOMEN', 'ABDOMEN'), ('GENITOURINARY', 'GENITOURINARY'),
                           ('EXTREMITIES', 'EXTRMITIES')]:
        p.cell(L, y, 34, 8)
        p.text(L + 1.5, y + 5.2, caption + ':', 7, bold=True)
        p.cell(L + 34, y, R - L - 34, 8)
        p.field(L + 34.3, y + 0.2, R - L - 34.6, 7.6, 'ds_OB.' + field, shrink=True, valign='center')
        y += 8
    y += 12
    sx, sw = R - 100, 100
    p.field(sx, y - 6.5, sw, 6, 'db_RFA1.QORNAME', align='center', valign='bottom',
            font={'family': 'Tahoma', 'size': 9})
    p.line(sx, y, sx + sw, y, 0.3)
    p.text(sx + sw / 2, y + 3.5, "PHYSICIAN'S SIGNATURE OVER PRINTED NAME", 7, anchor='middle')
    print(f'OB page ends at {y + 4:.1f} mm')
    write_background(p.svg, 'ob_front', 'OB history and physical examination')
    return {'name': 'page1', 'width': W, 'height': H, 'margins': 0, 'background': 'ob_front', 'items': p.items}


def main():
    write_template('frp_OB', [page()], DATA)


if __name__ == '__main__':
    main()
