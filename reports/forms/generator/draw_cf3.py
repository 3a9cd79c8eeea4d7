#!/usr/bin/env python3
"""Claim form 3 (frp_CF3): the two legal pages of the insurer's form, drawn as replicas with the
fields in their boxes. Page 1 is the patient's clinical record, page 2 the maternity-care record."""
from formkit import LEGAL, Replica, write_background, write_template

W, H = LEGAL
L, R = 10.0, W - 10.0
SMALL = {'family': 'Tahoma', 'size': 7}
TICK9 = 9


def bar(p, y, title, h=5.0):
    p.svg.rect(L, y, R - L, h, 0.35, '#d9d9d9')
    p.text(L + 1.5, y + 3.6, title, 8, bold=True)
    return y + h


def header(p, part):
    p.text(L, 14, 'NATIONAL HEALTH INSURANCE PROGRAM', 7, bold=True)
    p.text(L, 22, 'CLAIM FORM 3', 16, bold=True)
    p.svg.rect(R - 38, 10, 38, 14, 0.5)
    p.text(R - 19, 18.5, 'CF3', 20, bold=True, anchor='middle')
    p.text(L, 28, part, 9, bold=True)
    p.line(L, 30, R, 30, 0.5)


def moment(p, x, y, caption, prefix):
    """A date as digit boxes and the time in its AM or PM blank."""
    p.cell(x, y, 110, 14, caption)
    right = p.date_digits(x + 2, y + 5, prefix, 'db_Patient')
    p.text(x + 2, y + 13.2, 'month   day      year', 5)
    p.line(right + 3, y + 10, right + 20, y + 10)
    p.field(right + 3, y + 5, 17, 5, f'db_Patient.{prefix}TIME', size=7, align='center', valign='bottom')
    p.text(right + 21, y + 9.5, 'AM', 6)
    p.line(right + 27, y + 10, right + 44, y + 10)
    p.field(right + 27, y + 5, 17, 5, f'db_Patient.{prefix}TIMEPM', size=7, align='center', valign='bottom')
    p.text(right + 45, y + 9.5, 'PM', 6)


def page1():
    p = Replica(LEGAL, 'draw_cf3.py')
    header(p, "PART I - PATIENT'S CLINICAL RECORD")
    y = 33.0
    p.cell(L, y, R - L, 9, '1. PhilHealth Accreditation Number (PAN) of Institution:')
    p.digits(L + 80, y + 2, [f'db_HCI.ACC{i}' for i in range(1, 10)], 5.0, 6.0, 9)
    y += 9
    p.boxed(L, y, 110, 10, '2. Name of Patient', 'db_IPD.PATNAME', shrink=True)
    p.boxed(L + 110, y, R - L - 110, 38, '3. Chief Complaint / Reason for Admission', 'db_HospRec.CHIEFCOMPLAINT',
            shrink=True)
    moment(p, L, y + 10, '4. Date and Time Admitted', 'ADM')
    moment(p, L, y + 24, '5. Date and Time Discharged', 'DIS')
    y += 38
    p.boxed(L, y, R - L, 50, '6. Brief History of Present Illness / OB History', 'ds_OB.HISTORYOFPRESENTILLNESS',
            shrink=True)
    y += 50
    p.cell(L, y, R - L, 70, '7. Physical Examination (Pertinent Findings per System)')
    p.text(L + 2, y + 7, 'General Survey:', 6.5)
    p.field(L + 24, y + 3.5, R - L - 26, 5, 'ds_OB.GENSURVEY', shrink=True)
    p.line(L + 24, y + 8.5, R - 2, y + 8.5)
    vx = L + 2
    for label, field in [('BP:', 'BP'), ('HR:', 'HR'), ('RR:', 'RR'), ('Temp:', 'TEMP')]:
        p.text(vx, y + 14, label, 6.5)
        p.field(vx + 8, y + 10, 30, 5, 'ds_OB.' + field, align='center', valign='bottom')
        p.line(vx + 8, y + 15, vx + 38, y + 15)
        vx += 47
    half = (R - L) / 2
    for col, systems in enumerate([[('HEENT:', 'HEENT'), ('Chest/Lungs:', 'CHEST'), ('CVS:', 'CVS')],
                                   [('Abdomen:', 'ABDOMEN'), ('GU (IE):', 'GENITOURINARY'),
                                    ('Skin/Extremities:', 'SKIN'), ('Neuro Examination:', 'NEURO')]]):
        x = L + col * half
        for i, (label, field) in enumerate(systems):
            yy = y + 19 + i * 12.5
            p.text(x + 2, yy + 3, label, 6.5)
            p.field(x + 24, yy, half - 26, 11.5, 'ds_OB.' + field, shrink=True)
    y += 70
    p.boxed(L, y, R - L, 70, '8. Course in the Wards (attach additional sheets if necessary)',
            'db_DS.COURSEINTHEWARD', shrink=True)
    y += 70
    p.boxed(L, y, R - L, 52, '9. Pertinent Laboratory and Diagnostic Findings (CBC, Urinalysis, Fecalysis, '
            'X-ray, Biopsy, etc.)', 'db_DS.PERTINENTLABFINDINGS', shrink=True)
    y += 52
    p.cell(L, y, R - L, 12, '10. Disposition on Discharge')
    x = L + 4
    for flag, label in [('IMPROVED', 'Improved'), ('TRANSFERRED', 'Transferred'),
                        ('HAMA', 'Home Against Medical Advice'), ('ABSCONDED', 'Absconded'), ('EXPIRED', 'Expired')]:
        p.check(x, y + 5.5, 'db_Patient.' + flag, label, 3.6, 10)
        x += 14 + len(label) * 1.5
    y += 12
    print(f'CF3 page 1 ends at {y:.1f} mm')
    write_background(p.svg, 'cf3_page1', "CF3 page 1, patient's clinical record")
    return {'name': 'page1', 'width': W, 'height': H, 'margins': 0, 'background': 'cf3_page1', 'items': p.items}


def ticks(p, x, y, flags, prefix, dataset='db_CF31', pitch=5.0, width=44):
    for i, (flag, label) in enumerate(flags):
        p.check(x, y + i * pitch, f'{dataset}.{prefix}{flag}', label, 3.2, TICK9, 6)


def page2():
    p = Replica(LEGAL, 'draw_cf3.py')
    header(p, 'PART II - MATERNITY CARE PACKAGE')
    y = bar(p, 33, 'PRENATAL CONSULTATION')
    p.cell(L, y, R - L, 9, '1. Initial Prenatal Consultation')
    p.date_digits(L + 60, y + 2, 'IPC', 'db_CF31')
    y += 9
    p.cell(L, y, R - L, 36, '2. Clinical History and Physical Examination')
    p.check(L + 3, y + 5, 'db_CF31.VITAL_A', 'a. Vital signs are normal', 3.2, TICK9)
    p.check(L + 90, y + 5, 'db_CF31.VITAL_B', 'b. Ascertain the present pregnancy is low-risk', 3.2, TICK9)
    p.text(L + 3, y + 14, 'c. Menstrual History   LMP:', 6.5)
    p.date_digits(L + 36, y + 10, 'LMP', 'db_CF31')
    p.text(L + 90, y + 14, 'Age of Menarche:', 6.5)
    p.field(L + 110, y + 10, 20, 5, 'db_CF3.CLIN_C_AOM', align='center', valign='bottom')
    p.line(L + 110, y + 15, L + 130, y + 15)
    p.text(L + 3, y + 22, 'd. Obstetric History', 6.5)
    x = L + 6
    for label, field in [('G', 'GRAVIDA'), ('P', 'PARITY'), ('T', 'FULLTERM'), ('P', 'PREMATURE'),
                         ('A', 'ABORTION'), ('L', 'LIVING')]:
        p.text(x, y + 29, label, 7, bold=True)
        p.svg.rect(x + 3, y + 25, 12, 5, 0.25)
        p.field(x + 3, y + 25, 12, 5, 'db_CF3.CLIN_' + field, align='center', valign='center')
        x += 20
    y += 36
    p.cell(L, y, R - L, 20, '3. Obstetric Risk Factors')
    ob = ['a. Multiple pregnancy', 'b. Ovarian cyst', 'c. Myoma uteri', 'd. Placenta previa',
          'e. History of 3 miscarriages', 'f. History of stillbirth', 'g. History of pre-eclampsia',
          'h. History of eclampsia', 'i. Premature contraction']
    ow = (R - L - 4) / 3
    for c in range(3):
        ticks(p, L + 2 + c * ow, y + 4, [(chr(65 + c * 3 + i), ob[c * 3 + i]) for i in range(3)], 'OB_')
    y += 20
    med = ['a. Hypertension', 'b. Heart disease', 'c. Diabetes', 'd. Thyroid disorder', 'e. Obesity',
           'f. Moderate to severe asthma', 'g. Epilepsy', 'h. Renal disease', 'i. Bleeding disorders',
           'j. History of previous cesarian section', 'k. History of uterine myomectomy']
    p.cell(L, y, R - L, 20, '4. Medical/Surgical Risk Factors')
    mw = (R - L - 4) / 4
    for c, (a, b) in enumerate([(0, 3), (3, 6), (6, 9), (9, 11)]):
        ticks(p, L + 2 + c * mw, y + 4, [(chr(65 + i), med[i]) for i in range(a, b)], 'MED_')
    y += 20
    p.boxed(L, y, R - L, 9, '5. Admitting Diagnosis', 'db_IPD.ADMITINGDIAGNOSIS', shrink=True, wrap=False)
    y += 9
    p.cell(L, y, R - L, 9, '6. a. Delivery Plan: Orientation to MCP/Availment of Benefits')
    p.check(L + 80, y + 4.5, 'db_CF31.ORIENT_YES', 'yes', 3.2, TICK9)
    p.check(L + 95, y + 4.5, 'db_CF31.ORIENT_NO', 'no', 3.2, TICK9)
    p.text(L + 112, y + 7.5, 'b. Expected date of delivery', 6.5)
    p.date_digits(L + 146, y + 3, 'EDOD', 'db_CF31')
    y += 9
    y = bar(p, y, '7. FOLLOW-UP PRENATAL CONSULTATION')
    rows = [('Prenatal visit', None), ('date (mm dd yy)', 'DATE'), ('AOG in weeks', 'AOG_'), ('Weight', 'WEIGHT_'),
            ('Cardiac rate', 'CARDIAC_'), ('Respiratory rate', 'RESPRATE_'), ('Blood pressure', 'BP_'),
            ('Temperature', 'TEMP_')]
    first = 32.0
    cw = (R - L - first) / 11
    for r, (label, field) in enumerate(rows):
        yy = y + r * 6
        p.cell(L, yy, first, 6)
        p.text(L + 1, yy + 4, label, 6)
        for v in range(2, 13):
            x = L + first + (v - 2) * cw
            p.cell(x, yy, cw, 6)
            if field is None:
                p.text(x + cw / 2, yy + 4, f'{v}{"nd" if v == 2 else "rd" if v == 3 else "th"}', 6, anchor='middle')
            elif field == 'DATE':
                bw = cw / 3
                for k, part in enumerate('MDY'):
                    p.svg.rect(x + k * bw, yy, bw, 6, 0.15)
                    p.field(x + k * bw, yy, bw, 6, f'db_CF31.DOV{v}{part}', size=7, align='center', valign='center',
                            padding=0.1)
            else:
                p.field(x, yy, cw, 6, f'db_CF3.{field}{v}', size=7, align='center', valign='center', shrink=True,
                        padding=0.2)
    y += len(rows) * 6
    y = bar(p, y, 'DELIVERY OUTCOME')
    p.cell(L, y, R - L, 9, '8. Date and Time of Delivery')
    right = p.date_digits(L + 45, y + 2, 'DATEDEL', 'db_CF31')
    p.field(right + 4, y + 2, 20, 5, 'db_CF31.DATEDELTIMEAM', size=7, align='center', valign='bottom')
    p.line(right + 4, y + 7, right + 24, y + 7)
    p.text(right + 25, y + 6.5, 'AM', 6)
    p.field(right + 32, y + 2, 20, 5, 'db_CF31.DATEDELTIMEPM', size=7, align='center', valign='bottom')
    p.line(right + 32, y + 7, right + 52, y + 7)
    p.text(right + 53, y + 6.5, 'PM', 6)
    y += 9
    qw = (R - L) / 4
    p.cell(L, y, R - L, 12, '9. Maternal Outcome')
    for i, (label, field) in enumerate([('Obstetric index', 'OBINDEX'), ('AOG by LMP', 'AOGBYLMP'),
                                        ('Manner of delivery', 'MANNEROFDELIVERY'), ('Presentation', 'PRESENTATION')]):
        p.text(L + i * qw + 1, y + 6, label, 5.5)
        p.field(L + i * qw + 1, y + 6.5, qw - 2, 5, 'db_CF3.' + field, shrink=True)
    y += 12
    p.cell(L, y, R - L, 12, '10. Birth Outcome')
    for i, (label, field) in enumerate([('Fetal outcome', 'FETALOUTCOME'), ('Sex', 'SEX'),
                                        ('Birth weight (gm)', 'BIRTHWEIGHT'), ('APGAR score', 'APGARSCORE')]):
        p.text(L + i * qw + 1, y + 6, label, 5.5)
        p.field(L + i * qw + 1, y + 6.5, qw - 2, 5, 'db_CF3.' + field, shrink=True)
    y += 12
    p.cell(L, y, R - L, 9, '11. Scheduled Postpartum follow-up consultation 1 week after delivery')
    p.date_digits(L + 120, y + 2, 'SCHED', 'db_CF31')
    y += 9
    p.cell(L, y, R - L, 9, '12. Date and Time of Discharge')
    right = p.date_digits(L + 45, y + 2, 'DIS', 'db_Patient')
    p.field(right + 4, y + 2, 20, 5, 'db_Patient.DISTIME', size=7, align='center', valign='bottom')
    p.line(right + 4, y + 7, right + 24, y + 7)
    p.text(right + 25, y + 6.5, 'AM', 6)
    p.field(right + 32, y + 2, 20, 5, 'db_Patient.DISTIMEPM', size=7, align='center', valign='bottom')
    p.line(right + 32, y + 7, right + 52, y + 7)
    p.text(right + 53, y + 6.5, 'PM', 6)
    y += 9
    y = bar(p, y, 'POSTPARTUM CARE')
    p.svg.rect(L, y, R - L, 5, 0.25, '#eeeeee')
    p.text(L + 2, y + 3.6, 'Item', 6.5, bold=True)
    p.text(L + 92, y + 3.6, 'Done', 6.5, bold=True)
    p.text(L + 110, y + 3.6, 'Remarks', 6.5, bold=True)
    y += 5
    care = [('13. Perineal wound care', 'PERINEAL', 'PERINEALWOUNDCARE'),
            ('14. Signs of maternal postpartum complications', 'SIGNS', 'SIGNSOFPOSTPARTUM'),
            ('15. Counselling on breastfeeding', 'BREASTFEED', 'BREASTFEEDING'),
            ('16. Counselling on family planning', 'FAMPLANNING', 'FAMPLANNING'),
            ('17. Provided family planning service', 'PROVIDED', 'PROVFAMPLANNING'),
            ('18. Referred to partner physician', 'REFERRED', 'REFERREDTOPHYSICIAN'),
            ('19. Schedule the next postpartum follow-up', 'SCHEDULE', 'SCHEDOFFOLLOWUP')]
    for label, flag, column in care:
        p.cell(L, y, 90, 7)
        p.text(L + 1.5, y + 4.6, label, 6.5)
        p.cell(L + 90, y, 18, 7)
        p.check(L + 97.4, y + 1.9, 'db_CF31.' + flag, None, 3.2, TICK9)
        p.cell(L + 108, y, R - L - 108, 7)
        p.field(L + 108.3, y + 0.3, R - L - 108.6, 6.4, f'db_CF3.{column}_REMARKS', shrink=True, valign='center')
        y += 7
    y = bar(p, y + 2, 'CERTIFICATION OF ATTENDING PHYSICIAN/MIDWIFE')
    p.text(L + 2, y + 4, 'I certify that the above information given in this form is true and correct.', 6.5)
    sx, sw = L + 10, 100
    p.field(sx, y + 7, sw, 6, 'db_IPD.ATNDGPHYSNAME', align='center', valign='bottom', shrink=True)
    p.line(sx, y + 13.5, sx + sw, y + 13.5, 0.3)
    p.text(sx + sw / 2, y + 16.5, 'Signature over printed name of attending physician/midwife', 6, anchor='middle')
    p.text(L + 125, y + 7, 'Date signed', 6.5)
    p.date_digits(L + 125, y + 8.5, 'DIS', 'db_Patient')
    y += 19
    print(f'CF3 page 2 ends at {y:.1f} mm')
    write_background(p.svg, 'cf3_page2', 'CF3 page 2, maternity care package')
    return {'name': 'page2', 'width': W, 'height': H, 'margins': 0, 'background': 'cf3_page2', 'items': p.items}


def main():
    write_template('frp_CF3', [page1(), page2()])


if __name__ == '__main__':
    main()
