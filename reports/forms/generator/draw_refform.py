#!/usr/bin/env python3
"""Referral form (frp_RefForm): the insurer's referral form on a 216 x 330 mm page. The
referring institution's block is a drawn replica with its fields; the patient's information,
the diagnoses, the reason and the receiving institution follow as bands that grow with their
text, so that a long diagnosis list runs on instead of being cut."""
from formkit import Replica, caption, rect, rule, underlined, value, write_background, write_template

W, H = 216.0, 330.0
L, R = 10.0, W - 10.0
DATA = {'family': 'Tahoma', 'size': 10}
ARIAL = 'Arial'
FLOW_TOP = 82.0


def referring_block():
    p = Replica((W, H), 'draw_refform.py', DATA)
    p.text(W / 2, 16, 'PHILIPPINE HEALTH INSURANCE CORPORATION', 9, bold=True, anchor='middle')
    p.text(W / 2, 23, 'REFERRAL FORM', 14, bold=True, anchor='middle')
    y = 28.0
    p.svg.rect(L, y, R - L, 5, 0.35, '#d9d9d9')
    p.text(L + 1.5, y + 3.6, 'REFERRING HEALTH CARE INSTITUTION', 8, bold=True)
    y += 5
    half = (R - L) / 2
    p.boxed(L, y, half, 10, 'Date of referral', 'db_tb_refForm.DATEOFREFFERAL')
    p.boxed(L + half, y, half, 10, 'Time of referral', 'db_tb_refForm.TIMEOFREFFERAL')
    y += 10
    p.boxed(L, y, 130, 10, 'Name of institution', 'db_tb_refForm.HCINAME', shrink=True)
    p.boxed(L + 130, y, R - L - 130, 10, 'Accreditation number', 'db_tb_refForm.ACCREDITATIONNO', shrink=True)
    y += 10
    p.boxed(L, y, R - L, 10, 'Address of institution', 'db_tb_refForm.ADDRESSOFHCI', shrink=True)
    y += 10
    p.cell(L, y, R - L, 16, 'Name of attending/referring physician')
    p.field(L + 1, y + 3, 120, 6, 'db_tb_refForm.ATNDGPHYSICIAN', valign='bottom', shrink=True)
    p.line(L + 1, y + 9.2, L + 121, y + 9.2)
    p.line(L + 130, y + 9.2, R - 4, y + 9.2)
    p.text(L + 130, y + 12.5, 'Signature', 6.5)
    y += 16
    assert y <= FLOW_TOP, y
    write_background(p.svg, 'refform', 'Referral form')
    return p.items


def patient_band():
    # The engine underlines nothing: a rule under the heading does it.
    items = [caption(L, 1, 80, 6, 'Patient Information', 12, True, family=ARIAL), rule(L, 6.6, L + 41, 6.6, 0.3)]
    def label(x, y, w, t):
        return caption(x, y, w, 5, t, 10, True, family=ARIAL, valign='bottom')
    items += [label(L, 9, 28, 'Patient Name:')] + underlined(L + 28, 9, 100, 5, 'db_tb_refForm.PATIENTNAME', 10,
                                                            shrink=True, form=False)
    items += [label(L, 16, 28, 'Date of Birth:')] + underlined(L + 28, 16, 50, 5, 'db_tb_refForm.DOB', 10,
                                                             form=False)
    items += [label(L + 90, 16, 12, 'Age:')] + underlined(L + 102, 16, 26, 5, 'db_tb_refForm.AGE', 10, form=False)
    return {'name': 'patient', 'height': 24, 'items': items}


def diagnosis_band():
    code_w = 40
    small = {'family': ARIAL, 'size': 8}
    items = [caption(L, 1, R - L, 5, 'ICD Code                  Diagnosis', 10, True, family=ARIAL),
             rule(L, 6.5, R, 6.5, 0.25),
             value(L, 7, code_w, 6, 'db_tb_refForm.ICD10CODE', stretch=True, padding=0.6, font=small, form=False),
             value(L + code_w + 2, 7, R - L - code_w - 2, 6, 'db_tb_refForm.DIAGNOSIS', stretch=True, padding=0.6,
                   font=small, form=False),
             rule(L, 6.5, L, 14, 0.25, grow=True), rule(L + code_w + 1, 6.5, L + code_w + 1, 14, 0.25, grow=True),
             rule(R, 6.5, R, 14, 0.25, grow=True), rule(L, 14, R, 14, 0.3, grow=True)]
    return {'name': 'diagnoses', 'height': 15, 'items': items}


def reason_band():
    items = [caption(L, 1, 60, 5, 'Reason for referral / transfer:', 10, True, family=ARIAL),
             value(L + 60, 1, R - L - 60, 5, 'db_tb_refForm.REASONFORREFFERAL', stretch=True, padding=0.4,
                   form=False),
             rule(L + 60, 6.2, R, 6.2, 0.2, grow=True),
             rule(L, 10, R, 10, 0.4, grow=True)]  # the form's separator, below however long a reason
    return {'name': 'reason', 'height': 12, 'items': items}


def receiving_band():
    half = (R - L) / 2
    items = [rect(L, 0, R - L, 5, 0.35, '#d9d9d9'),
             caption(L + 1.5, 0.5, R - L, 4, 'RECEIVING HEALTH CARE INSTITUTION', 8, True, valign='center')]
    def box(x, y, w, cap, source):
        return [rect(x, y, w, 10, 0.25), caption(x + 1, y + 0.3, w - 2, 3, cap, 6.5, family=ARIAL),
                value(x + 0.5, y + 3, w - 1, 6.7, source, shrink=True, padding=0.4, form=False)]
    y = 5
    items += box(L, y, half, 'Date of receipt', 'db_tb_refForm.DATEOFRECEIPT')
    items += box(L + half, y, half, 'Time of receipt', 'db_tb_refForm.TIMEOFRECEIPT')
    y += 10
    items += box(L, y, 130, 'Name of institution', 'db_tb_refForm.RHCIHCI')
    items += box(L + 130, y, R - L - 130, 'Accreditation number', 'db_tb_refForm.RHCIACCREDITATION')
    y += 10
    items += box(L, y, R - L, 'Address of institution', 'db_tb_refForm.RHCIADDRESSOFHCI')
    y += 10
    for cap, source in [('Name of receiving physician', 'db_tb_refForm.RHCIRECEIVINGPHYSICIAN'),
                        ('Name of nurse on duty', 'db_tb_refForm.RHCINURSEONDUTY')]:
        items += [rect(L, y, R - L, 14, 0.25), caption(L + 1, y + 0.3, 80, 3, cap, 6.5, family=ARIAL),
                  value(L + 1, y + 3, 120, 6, source, valign='bottom', shrink=True, padding=0.4, form=False),
                  rule(L + 1, y + 9.2, L + 121, y + 9.2), rule(L + 130, y + 9.2, R - 4, y + 9.2),
                  caption(L + 130, y + 9.6, 40, 3.5, 'Signature', 6.5, family=ARIAL)]
        y += 14
    return {'name': 'receiving', 'top': -1, 'height': y + 2, 'items': items}


def main():
    items = referring_block()
    page = {'name': 'page1', 'width': W, 'height': H, 'margins': 10, 'background': 'refform', 'items': items,
            'flow': {'top': FLOW_TOP, 'bottom': H - 10, 'continueTop': 12,
                     'bands': [patient_band(), diagnosis_band(), reason_band(), receiving_band()]}}
    write_template('frp_RefForm', [page], DATA)


if __name__ == '__main__':
    main()
