#!/usr/bin/env python3
"""Draws the CF4 form (with the shared kit formkit.py): the front-page replicas (SVG, millimetre coordinates) and the template
frp_CF4.json whose fields lie in the boxes of those drawings. One geometry feeds both, so a
box moved here moves with its field. Run after changing the layout:

    python3 reports/forms/generator/draw_cf4.py   (or draw_all.py for every form)

and commit the files it writes under reports/forms/templates/.
"""
import math

from formkit import (PT, Svg, boxed_tick, caption, item, r2, rect, rule, tick, value, write_background,
                     write_template)

PAGE_W, PAGE_H = 215.9, 330.2
PT = 25.4 / 72  # one point in millimetres

# Front page: 10 mm margins.
L, R = 10.0, 205.9
W = R - L
BOTTOM = 320.2

VALUE = {'family': 'Tahoma', 'size': 8}
TICK = {'family': 'Wingdings 2', 'size': 10}
BOX = 3.2  # check box side on the front page


# ---------------------------------------------------------------------------------------------
# Front page (pages 1 and 3)
# ---------------------------------------------------------------------------------------------

# Signs and symptoms in the form's four columns, each top to bottom.
SIGNS = [
    [('ALTEREDMENTALSENSORIUM', 'Altered mental sensorium'), ('ABDOMINALCRAMP', 'Abdominal cramp/pain'),
     ('ANOREXIA', 'Anorexia'), ('BLEEDINGGUMS', 'Bleeding gums'), ('BODYWEAKNESS', 'Body weakness'),
     ('BLURREDVISION', 'Blurring of vision'), ('CHESTPAIN', 'Chest pain/discomfort'),
     ('CONSTIPATION', 'Constipation'), ('COUGH', 'Cough')],
    [('DIARRHEA', 'Diarrhea'), ('DIZZINESS', 'Dizziness'), ('DYSPHAGIA', 'Dysphagia'),
     ('DYSPNEA', 'Dyspnea'), ('DYSURIA', 'Dysuria'), ('EPISTAXIS', 'Epistaxis'), ('FEVER', 'Fever'),
     ('FREQOFURINATION', 'Frequency of urination'), ('HEADACHE', 'Headache')],
    [('HEMATEMESIS', 'Hematemesis'), ('HEMATURIA', 'Hematuria'), ('HEMOPTYSIS', 'Hemoptysis'),
     ('IRRITABILITY', 'Irritability'), ('JAUNDICE', 'Jaundice'),
     ('LOWEREXTREMITYEDEMA', 'Lower extremity edema'), ('MYALGIA', 'Myalgia'),
     ('ORTHOPNEA', 'Orthopnea'), ('PAIN', 'Pain, site:')],
    [('PALPITATIONS', 'Palpitations'), ('SEIZURES', 'Seizures'), ('SKINRASHES', 'Skin rashes'),
     ('STOOLBLOODY', 'Stool, bloody/black tarry/mucoid'), ('SWEATS', 'Sweating'),
     ('URGENCYOFURINATION', 'Urgency'), ('VOMITING', 'Vomiting'), ('WEIGHTLOSS', 'Weight loss'),
     ('PERTINENT_OTHERS', 'Others:')],
]
SIGN_TEXTS = {'PAIN': 'PAIN_SITE', 'PERTINENT_OTHERS': 'PERTINENT_OTHERS_STATE'}

HEENT = [('HEENTEN', 'Essentially normal'), ('HEENABNORMALPR', 'Abnormal pupillary reaction'),
         ('HEENTICTERIC', 'Icteric sclerae'), ('HEENTPALE', 'Pale conjunctivae'),
         ('HEENCERVICALLYMP', 'Cervical lymphadenopathy'), ('HEENDRYMUCUS', 'Dry mucous membrane'),
         ('HEENTSUNKENEB', 'Sunken eyeballs'), ('HEENSUNKENFON', 'Sunken fontanelle')]


class Front:
    def __init__(self, long_diagnosis):
        self.long = long_diagnosis
        self.svg = Svg(PAGE_W, PAGE_H)
        self.items = []
        self.y = L

    # -- drawing helpers --------------------------------------------------------------------

    def bar(self, title, h=5.0):
        s = self.svg
        s.rect(L, self.y, W, h, 0.35, '#d9d9d9')
        s.text(L + 1.5, self.y + 3.6, title, 8, bold=True)
        self.y += h

    def cell(self, x, y, w, h, caption=None):
        self.svg.rect(x, y, w, h, 0.2)
        if caption:
            self.svg.text(x + 1, y + 2.5, caption, 6.5)

    def field(self, x, y, w, h, source, **kw):
        kw.setdefault('padding', 0.4)
        self.items.append(value(x, y, w, h, source, **kw))

    def check(self, x, y, source, label=None, label_size=7, side=BOX):
        self.svg.checkbox(x, y, side)
        self.items.append(tick(x, y, source, side))
        if label:
            self.svg.text(x + side + 1.2, y + side - 0.5, label, label_size)

    def digits(self, x, y, sources, w=4.2, h=5.0):
        """Digit boxes side by side, one field each; returns the right edge."""
        for i, src in enumerate(sources):
            bx = x + i * w
            self.svg.rect(bx, y, w, h, 0.25, '#fff')
            self.items.append(item(bx, y, w, h, kind='digit', source=src,
                                   font={'family': 'Tahoma', 'size': 9}))
        return x + len(sources) * w

    def write_line(self, x1, x2, y):
        self.svg.line(x1, y, x2, y, 0.2)

    # -- sections ---------------------------------------------------------------------------

    def header(self):
        s = self.svg
        y = self.y
        s.text(L, y + 3.2, 'NATIONAL HEALTH INSURANCE PROGRAM', 7, bold=True)
        s.text(L, y + 10.5, "PATIENT'S CLINICAL SUMMARY", 16, bold=True)
        s.text(L, y + 14.5, 'This form may be reproduced and is NOT FOR SALE', 6.5, italic=True)
        s.rect(R - 38, y, 38, 15, 0.5)
        s.text(R - 19, y + 8.3, 'CF4', 20, bold=True, anchor='middle')
        s.text(R - 19, y + 12.8, '(Claim Form 4)', 7, anchor='middle')
        s.text(L, y + 19.2, 'IMPORTANT REMINDERS: Write in CAPITAL LETTERS and tick the appropriate boxes. '
               'Attach the documents the form asks for; an incomplete form cannot be processed.', 6.2)
        s.line(L, y + 21, R, y + 21, 0.5)
        self.y += 22

    def institution(self):
        self.bar('I. HEALTH CARE INSTITUTION (HCI) INFORMATION')
        y = self.y
        self.cell(L, y, 140, 9, '1. Name of Health Care Institution')
        self.field(L + 1, y + 3, 138, 5.6, 'db_HCI.HOSPITAL', shrink=True)
        self.cell(L + 140, y, W - 140, 9, '2. Accreditation Number')
        self.field(L + 141, y + 3, W - 142, 5.6, 'db_HCI.PHICACCREDITATIONNO', align='center')
        y += 9
        self.cell(L, y, 165, 9, '3. Address of HCI (Building number and street, barangay, '
                                'municipality/city, province)')
        self.field(L + 1, y + 3, 163, 5.6, 'db_HCI.ADDRESS', shrink=True)
        self.cell(L + 165, y, W - 165, 9, 'Zip Code')
        self.field(L + 166, y + 3, W - 167, 5.6, 'db_HCI.ZIPCODE', align='center')
        self.y = y + 9

    def patient(self):
        self.bar("II. PATIENT'S DATA")
        s = self.svg
        y = self.y
        # 1. Name: three boxes with their captions under the values.
        self.cell(L, y, 30, 12)
        s.text(L + 1, y + 2.5, '1. Name of Patient', 6.5)
        widths = [(L + 30, 55, 'Last Name', 'LASTNAME'), (L + 85, 55, 'First Name', 'FIRSTNAME'),
                  (L + 140, W - 140, 'Middle Name', 'MIDDLENAME')]
        for x, w, caption, column in widths:
            self.cell(x, y, w, 12)
            s.text(x + w / 2, y + 11, caption, 6, anchor='middle', fill='#333')
            self.field(x + 1, y + 1.2, w - 2, 7, 'db_Patient.' + column, align='center', valign='center',
                       shrink=True)
        y += 12
        self.cell(L, y, 90, 9, '2. PIN (Identification Number of the member or dependent)')
        self.field(L + 1, y + 3, 88, 5.6, 'db_Patient.PHICPATIDNO', valign='center')
        self.cell(L + 90, y, 30, 9, '3. Age')
        self.field(L + 91, y + 3, 28, 5.6, 'db_Patient.AGEYY', align='center', valign='center')
        self.cell(L + 120, y, W - 120, 9, '4. Sex')
        self.check(L + 135, y + 4.2, 'db_Patient.SEXM', 'Male')
        self.check(L + 160, y + 4.2, 'db_Patient.SEXF', 'Female')
        y += 9
        self.cell(L, y, W, 12, '5. Chief Complaint')
        self.field(L + 1, y + 3, W - 2, 8.6, 'db_Patient.CHIEFCOMPLAINT', shrink=True)
        y += 12
        # Diagnoses side by side; the long-diagnosis variant doubles their boxes.
        box = 20.8 if self.long else 10.4
        half = W / 2
        self.cell(L, y, half, 3.4 + box, '6. Admitting Diagnosis')
        self.cell(L + half, y, half, 3.4 + box, '7. Discharge Diagnosis')
        diag = {'family': 'Tahoma', 'size': 7}
        self.field(L + 1, y + 3.2, half - 2, box, 'db_Patient.ADMITINGDIAGNOSIS', font=diag, shrink=True)
        self.field(L + half + 1, y + 3.2, half - 2, box, 'db_Patient.PRINCIPALDIAGNOSIS', font=diag, shrink=True)
        y += 3.4 + box
        self.cell(L, y, half, 8.5, '8. a. First Case Rate Code')
        self.field(L + 1, y + 3, half - 2, 5.2, 'db_Patient.ICDCODE1', valign='center')
        self.cell(L + half, y, half, 8.5, 'b. Second Case Rate Code')
        self.field(L + half + 1, y + 3, half - 2, 5.2, 'db_Patient.ICDCODE2', valign='center')
        y += 8.5
        self.cell(L, y, half, 14.5, '9. a. Date and Time Admitted')
        self.moment(L + 2, y + 4, 'ADM')
        self.cell(L + half, y, half, 14.5, 'b. Date and Time Discharged')
        self.moment(L + half + 2, y + 4, 'DIS')
        self.y = y + 14.5

    def moment(self, x, y, prefix):
        """Month, day and year digits, hour and minute digits, AM and PM boxes."""
        s = self.svg
        p = 'db_Patient.' + prefix
        groups = [('month', ['M1', 'M2']), ('day', ['D1', 'D2']), ('year', ['Y1', 'Y2', 'Y3', 'Y4'])]
        cx = x
        for i, (label, parts) in enumerate(groups):
            end = self.digits(cx, y, [p + part for part in parts])
            s.text((cx + end) / 2, y + 7.6, label, 5.8, anchor='middle', fill='#333')
            if i < 2:
                s.text(end + 0.8, y + 3.8, '-', 8)
            cx = end + 2.4
        cx += 1.5
        end = self.digits(cx, y, [p + 'H1', p + 'H2'])
        s.text((cx + end) / 2, y + 7.6, 'hour', 5.8, anchor='middle', fill='#333')
        s.text(end + 0.6, y + 3.8, ':', 9, bold=True)
        start = end + 2.0
        end = self.digits(start, y, [p + 'MIN1', p + 'MIN2'])
        s.text((start + end) / 2, y + 7.6, 'min', 5.8, anchor='middle', fill='#333')
        self.check(end + 3, y + 0.9, p + 'AM', 'AM')
        self.check(end + 13, y + 0.9, p + 'PM', 'PM')

    def reason(self):
        self.bar('III. REASON FOR ADMISSION')
        s = self.svg
        y = self.y
        hpi = 40.0
        self.cell(L, y, W, hpi, '1. History of Present Illness')
        self.field(L + 1, y + 3, W - 2, hpi - 3.4, 'db_RFA1.HISTORYOFPRESENTILLNESS', shrink=True)
        y += hpi
        self.cell(L, y, W, 16, '2. a. Pertinent Past Medical History')
        self.field(L + 1, y + 3, W - 2, 12.6, 'db_RFA1.PERTINENTMEDHISTORY', shrink=True)
        y += 16
        self.obgyn(y)
        y += 12.5
        self.signs(y)
        y = self.y
        self.referral(y)
        y = self.y
        self.examination(y)

    def obgyn(self, y):
        s = self.svg
        self.cell(L, y, W, 12.5, 'b. OB/GYN History')
        s.text(L + 24, y + 2.5, 'G = gravidity, P = parity (T = full term, P = premature, A = abortion, '
                                'L = living), LMP = last menstrual period', 5.8, fill='#333')
        by, bh = y + 4.2, 5.2
        x = L + 4
        centred = {'align': 'center', 'valign': 'center'}

        def box(bx, w, source, fmt=None):
            s.rect(bx, by, w, bh, 0.25, '#fff')
            extra = dict(centred)
            if fmt:
                extra['format'] = fmt
            self.field(bx + 0.2, by + 0.1, w - 0.4, bh - 0.2, 'db_RFA1.' + source, **extra)

        s.text(x, by + 3.8, 'G', 8, bold=True)
        box(x + 3, 8, 'GRAVIDITY')
        s.text(x + 13, by + 3.8, 'P', 8, bold=True)
        box(x + 16, 8, 'PARITY')
        s.text(x + 26, by + 3.9, '(', 10)
        tx = x + 28
        for i, (letter, column) in enumerate([('T', 'FULLTERM'), ('P', 'PREMATURE'), ('A', 'ABORTION'),
                                              ('L', 'LIVING')]):
            bx = tx + i * 10
            box(bx, 7, column)
            s.text(bx + 3.5, by + bh + 2.4, letter, 6, anchor='middle', fill='#333')
            if i < 3:
                s.text(bx + 7.8, by + 3.8, '-', 8)
        s.text(tx + 38.2, by + 3.9, ')', 10)
        lx = tx + 44
        s.text(lx, by + 3.8, 'LMP', 8, bold=True)
        box(lx + 8, 26, 'LMP', 'MM/dd/yyyy')
        nx = lx + 40
        self.check(nx, by + 1, 'db_RFA1.OBGYN_NAY', 'N/A (not applicable)', 7)

    def signs(self, y):
        s = self.svg
        rows, pitch, last = 9, 4.6, 7.6
        height = 4.6 + (rows - 1) * pitch + last + 0.6
        self.cell(L, y, W, height, None)
        s.text(L + 1, y + 2.8, '3. Pertinent Signs and Symptoms on Admission (tick applicable box/es)', 6.5)
        col_w = W / 4
        top = y + 4.6
        for c, column in enumerate(SIGNS):
            cx = L + c * col_w
            for r, (flag, label) in enumerate(column):
                ry = top + r * pitch
                self.check(cx + 1.5, ry + 0.4, 'db_RFA.' + flag, label, 6.8)
                if flag in SIGN_TEXTS:
                    # The statement gets a box of two lines beside its caption: ruled lines would
                    # cross a statement written smaller to fit.
                    tx = cx + 1.5 + BOX + 1.2 + (13.5 if flag == 'PAIN' else 9.5)
                    tw = cx + col_w - 1 - tx
                    self.svg.rect(tx, ry - 0.2, tw, last - 0.4, 0.2, 'none', '#555')
                    self.field(tx, ry - 0.1, tw, last - 0.6, 'db_RFA.' + SIGN_TEXTS[flag],
                               font={'family': 'Tahoma', 'size': 7}, shrink=True, padding=0.4)
        self.y = y + height

    def referral(self, y):
        s = self.svg
        h = 13.5
        self.cell(L, y, W, h, '4. Referred from another health care institution (HCI):')
        ly = y + 4.2
        self.check(L + 4, ly, 'db_IPD.TRANSNO', 'No', 7.5)
        self.check(L + 20, ly, 'db_IPD.TRANSYES', 'Yes, specify reason:', 7.5)
        rx = L + 50
        self.write_line(rx, R - 2, ly + 3.6)
        self.field(rx, ly - 0.6, R - 2 - rx, 4.2, 'db_IPD.TRANSREASON', shrink=True, padding=0.2)
        ny = y + 9.2
        s.text(L + 20, ny + 2.6, 'Name of originating HCI:', 7.5)
        nx = L + 50
        self.write_line(nx, R - 2, ny + 3.6)
        self.field(nx, ny - 0.6, R - 2 - nx, 4.2, 'db_IPD.NAMEREFHCI', shrink=True, padding=0.2)
        self.y = y + h

    def examination(self, y):
        s = self.svg
        heent_rows = 3
        others = 0 if self.long else 6.5
        h = 4.5 + 7.5 + 7.5 + heent_rows * 5.0 + 1 + others
        self.cell(L, y, W, h, None)
        s.text(L + 1, y + 2.8, '5. Physical Examination on Admission (Pertinent Findings per System)', 6.5)
        y += 4.5
        x0 = L + 30
        s.text(L + 2, y + 3.4, 'General Survey:', 7.5, bold=True)
        self.check(x0, y + 0.6, 'db_RFA.GENAWAKE', 'Awake and alert', 7.5)
        self.check(x0 + 40, y + 0.6, 'db_RFA.GENALTEREDSENSORIUM', 'Altered sensorium:', 7.5)
        tx = x0 + 68
        self.write_line(tx, R - 2, y + 4.2)
        self.field(tx, y - 0.2, R - 2 - tx, 4.4, 'db_RFA.GENALTEREDSENSORIUMTXT', shrink=True, padding=0.2)
        y += 7.5
        s.text(L + 2, y + 3.4, 'Vital Signs:', 7.5, bold=True)
        vitals = [('BP:', 'VITALBP', 9, 26), ('HR:', 'VITALHR', 9, 20), ('RR:', 'VITALRR', 9, 20),
                  ('Temp:', 'VITALTEMP', 11, 20)]
        vx = x0
        for caption, column, lw, fw in vitals:
            s.text(vx, y + 3.4, caption, 7.5)
            self.write_line(vx + lw - 1, vx + lw - 1 + fw, y + 4.2)
            self.field(vx + lw - 1, y - 0.2, fw, 4.4, 'db_RFA.' + column, align='center', shrink=True,
                       padding=0.2)
            vx += lw + fw + 5
        y += 7.5
        s.text(L + 2, y + 3.4, 'HEENT:', 7.5, bold=True)
        col_w = (R - x0) / 3
        for i, (flag, label) in enumerate(HEENT):
            col, row = i % 3, i // 3
            self.check(x0 + col * col_w, y + row * 5.0 + 0.6, 'db_RFA.' + flag, label, 7.2)
        y += heent_rows * 5.0 + 1
        if not self.long:
            s.text(x0, y + 3.4, 'Others:', 7.5)
            ox = x0 + 12
            self.write_line(ox, R - 2, y + 4.4)
            self.field(ox, y - 0.3, R - 2 - ox, 4.8, 'db_RFA.HEENOTH', shrink=True, padding=0.2)
            y += others
        self.y = y

    def footer(self):
        self.svg.text(R, BOTTOM - 0.5, 'Continued on the next page', 6.5, italic=True, anchor='end')

    def build(self):
        self.header()
        self.institution()
        self.patient()
        self.reason()
        if self.y > BOTTOM - 4:
            raise SystemExit(f'front page runs to {self.y:.1f} mm, past its margin')
        print(f'front page{" (long diagnosis)" if self.long else ""} ends at {self.y:.1f} mm')
        self.footer()
        return self.svg, self.items


# ---------------------------------------------------------------------------------------------
# Drawn pages (2 and 4) and their continuation sheet
# ---------------------------------------------------------------------------------------------

DL, DR = 8.0, 207.9  # content edges inside the 5 mm frame
DW = DR - DL
GREY = '#808080'
RULE = '#9a9a9a'

SYSTEMS = [
    ('CHEST/LUNGS:', [('CHESTEN', 'Essentially normal'), ('CHESTLUMPS', 'Lump/s over breast(s)'),
                      ('CHESTASYM', 'Assymetrical chest expansion'), ('CHESTRALES', 'Rales/crackles/rhonchi'),
                      ('CHESTDECREASEDBS', 'Decreased breath sounds'),
                      ('CHESTINTER', 'Intercostal rib/clavicular retraction'), ('CHESTWHEEZING', 'Wheezes')],
     'CHESOTHERS'),
    ('CVS:', [('CVSEN', 'Essentially normal'), ('CVSIRREG', 'Irregular rhythm'),
              ('CVSDISPLACED', 'Displaced apex beat'), ('CVSMUFFLED', 'Muffled heart sounds'),
              ('CVSHEAVES', 'Heaves and/or chills'), ('CVSMURMUR', 'Murmur'), ('CVSPERI', 'Pericardial bulge')],
     'CVSOTHERS'),
    ('ABDOMEN:', [('ABDEN', 'Essentially normal'), ('ABDMASS', 'Palpable mass(es)'),
                  ('ABDRIGIDITY', 'Abdominal rigidity'), ('ABDLYMPANITIC', 'Tympanitic/dull abdomen'),
                  ('ABDTENDER', 'Abdomen tenderness'), ('ABDUTERINE', 'Uterine contraction'),
                  ('ABDHYPERACTIVE', 'Hyperactive bowel sounds')],
     'ABDOTHERS'),
    ('GU (IE)', [('GUEN', 'Essentially normal'), ('GUBLOOD', 'Blood stained in exam finger'),
                 ('GUCERVICAL', 'Cervical dilatation'), ('GUDISCHARGE', 'Presence of abdominal discharge')],
     'GUOTHERS'),
    ('SKIN/EXTREMITIES:', [('SKINEN', 'Essentially normal'), ('SKINEDEMA', 'Edema/swelling'),
                           ('SKINPETECHIAE', 'Rashes/petechiae'), ('SKINCLUBBING', 'Clubbing'),
                           ('SKINMUSCLES', 'Decreased mobility'), ('SKINWEAK', 'Weak pulses'),
                           ('SKINCOLD', 'Cold clammy skin'), ('SKINPALE', 'Pail nailbeds'),
                           ('SKINCYANOSIS', 'Cyanosis/mottled skin'), ('SKINPOOR', 'Poor skin turgor')],
     'SKINOTHERS'),
    ('NEURO-EXAM', [('NEUROEN', 'Essentially normal'), ('NEUROREFLEXES', 'Abnormal reflex(es)'),
                    ('NEUROGAIT', 'Abnormal gait'), ('NEUROPOORMEMORY', 'Poor/altered memory'),
                    ('NEUROPOSITION', 'Abnormal position sense'),
                    ('NEUROPOORMUSCLE', 'Poor muscle tone/strength'),
                    ('NEUROSENSATION', 'Abnormal/decreased sensation'),
                    ('NEUROPOORCOORDINATION', 'Poor coordination')],
     'NEUROOTHERS'),
]

def section_bar(y, title):
    return [rect(DL, y, DW, 5.5, 0.3, '#d9d9d9'),
            caption(DL + 1.2, y + 0.5, DW - 2.4, 4.6, title, 8.5, True, valign='center')]


def others_band(heading, source):
    """A system's heading at the left and its "Others:" line, which grows with the text."""
    items = [caption(DL + 1, 0.8, 34, 4.6, heading, 8, True)] if heading else []
    items += [caption(45, 0.8, 13, 4.6, 'Others:'),
              item(58, 0.6, DR - 58, 4.8, source=source, stretch=True, padding=0.4),
              rule(58, 5.0, DR, 5.0, 0.2, grow=True)]
    return {'name': 'others', 'height': 6.2, 'items': items}


def system_band(heading, findings, others):
    rows = math.ceil(len(findings) / 3)
    pitch = 4.6
    items = [rule(DL, 0, DR, 0, 0.2, RULE), caption(DL + 1, 1.2, 36, 4.6, heading, 8, True)]
    col_w = (DR - 45) / 3
    for i, (flag, label) in enumerate(findings):
        col, row = i % 3, i // 3
        x, y = 45 + col * col_w, 1.4 + row * pitch
        items += boxed_tick(x, y + 0.5, 'db_RFA.' + flag)
        items.append(caption(x + 4.6, y, col_w - 5, 4.4, label, 7.5, valign='center'))
    oy = 1.4 + rows * pitch + 0.4
    items += [caption(45, oy, 13, 4.6, 'Others:'),
              item(58, oy - 0.2, DR - 58, 4.8, source='db_RFA.' + others, stretch=True, padding=0.4),
              rule(58, oy + 4.4, DR, oy + 4.4, 0.2, grow=True)]
    return {'name': heading.rstrip(':').lower(), 'height': r2(oy + 6.0), 'items': items}


def ward_band():
    header = section_bar(0, 'IV. COURSE IN THE WARD (Attach photocopy of laboratory/imaging results)')
    header += [rect(DL, 5.5, DW, 5.2, 0.25, '#efefef'),
               caption(DL, 5.7, 26, 4.8, 'DATE', 8, True, align='center', valign='center'),
               caption(DL + 27, 5.7, DW - 27, 4.8, 'DESCRIPTION', 8, True, align='center', valign='center'),
               rule(DL + 26, 5.5, DL + 26, 10.7, 0.25)]
    course = {'family': 'Tahoma', 'size': 9}
    row = [item(DL, 0, 26, 5.2, source='DATETIME', align='center', padding=0.8, font=course),
           item(DL + 27, 0, DW - 27.5, 5.2, source='DESCRIPTION', stretch=True, padding=0.8,
                font=course),
           rule(DL, 0, DL, 5.2, 0.25, grow=True), rule(DL + 26, 0, DL + 26, 5.2, 0.25, grow=True),
           rule(DR, 0, DR, 5.2, 0.25, grow=True), rule(DL, 5.2, DR, 5.2, 0.2, RULE, grow=True)]
    return {'name': 'ward', 'dataset': 'db_DocOrder', 'height': 5.2,
            'header': {'name': 'wardHeader', 'height': 10.7, 'items': header}, 'items': row}


def surgery_band():
    return {'name': 'surgery', 'height': 13,
            'items': [caption(DL, 2.5, DW, 4.8, 'SURGICAL PROCECURE/RVS CODE (Attach photocopy of OR Technique)',
                              8.5, True),
                      rule(DL, 11.5, DR, 11.5, 0.2, RULE)]}


def drugs_band():
    generic_w, total_w = 58, 32
    mx, tx = DL + generic_w, DR - total_w
    header = section_bar(0, 'V. DRUGS/MEDICINES')
    header += [rect(DL, 5.5, DW, 5.2, 0.25, '#efefef'),
               caption(DL, 5.7, generic_w, 4.8, 'GENERIC NAME', 8, True, align='center', valign='center'),
               caption(mx, 5.7, tx - mx, 4.8, 'QUANTITY/DOSAGE/ROUTE', 8, True, align='center', valign='center'),
               caption(tx, 5.7, total_w, 4.8, 'TOTAL COST', 8, True, align='center', valign='center'),
               rule(mx, 5.5, mx, 10.7, 0.25), rule(tx, 5.5, tx, 10.7, 0.25)]
    row = [item(DL, 0, generic_w, 5.0, source='GENERIC', stretch=True, padding=0.8),
           item(mx, 0, tx - mx, 5.0, source='MEDICINE', stretch=True, padding=0.8),
           item(tx, 0, total_w, 5.0, source='TOTAL', align='right', padding=0.8),
           rule(DL, 0, DL, 5.0, 0.25, grow=True), rule(mx, 0, mx, 5.0, 0.25, grow=True),
           rule(tx, 0, tx, 5.0, 0.25, grow=True), rule(DR, 0, DR, 5.0, 0.25, grow=True),
           rule(DL, 5.0, DR, 5.0, 0.2, RULE, grow=True)]
    return {'name': 'drugs', 'dataset': 'db_Drugs', 'height': 5.0,
            'header': {'name': 'drugsHeader', 'height': 10.7, 'items': header}, 'items': row}


def outcome_band():
    items = [rule(DL, 2.5, DR, 2.5, 0.2, RULE)] + section_bar(4, 'VI. OUTCOME OF PATIENTS')
    outcomes = [('IMPROVED', 'IMPROVED'), ('HAMA', 'HAMA'), ('EXPIRED', 'EXPIRED'), ('ABSCONDED', 'ABSCONDED'),
                ('TRANSFERRED', 'TRANSFERRED')]
    x = DL + 6
    for column, label in outcomes:
        items += boxed_tick(x, 12, 'db_Patient.' + column, 4.4, 12)
        items.append(caption(x + 6, 12.1, 28, 4.4, label, 8.5, valign='center'))
        x += 38
    items += [caption(DL + 6, 20, 30, 4.6, 'Specify Reason :', 8.5), rule(DL + 32, 24.2, DR - 4, 24.2, 0.2)]
    return {'name': 'outcome', 'height': 27, 'items': items}


def certification_band():
    items = section_bar(0, 'VII. CERTIFICATION OF HEALTH CARE PROFESSIONAL')
    items += [caption(DL + 2, 7, 140, 4.6, 'Certification of Attending Health Care Professional:', 8.5, True),
              caption(DL + 2, 12, DW - 4, 4.6, 'I certify that the above information given in this form, '
                                               'including all attachments, are true and correct.', 8.5)]
    sx, sw = DL + 8, 110
    items += [item(sx, 21, sw, 5.4, source='db_IPD.ATNDGPHYSNAME', align='center', valign='bottom',
                   font={'family': 'Tahoma', 'size': 9, 'bold': True}, shrink=True),
              rule(sx, 26.8, sx + sw, 26.8, 0.3),
              caption(sx, 27.3, sw, 4.2, 'Signature over Printed Name of Attending Health Care Professional', 7.5,
                      align='center')]
    dx = sx + sw + 14
    items.append(caption(dx - 1, 16.5, 30, 4.2, 'Date Signed', 8.5, True))
    bw, bh, by = 5.0, 6.0, 21.5
    x = dx
    for label, parts in [('month', ['M1', 'M2']), ('day', ['D1', 'D2']), ('year', ['Y1', 'Y2', 'Y3', 'Y4'])]:
        start = x
        for part in parts:
            items.append(rect(x, by, bw, bh, 0.25))
            items.append(item(x, by, bw, bh, kind='digit', source='db_Patient.DIS' + part,
                              font={'family': 'Tahoma', 'size': 10}))
            x += bw
        items.append(caption(start, by + bh + 0.2, x - start, 3.8, label, 7, align='center'))
        x += 3
    return {'name': 'certification', 'height': 34, 'items': items}


def drawn_page(name, with_heent_others):
    bands = []
    if with_heent_others:
        bands.append(others_band('HEENT:', 'db_RFA.HEENOTH'))
    bands.append({'name': 'examination', 'height': 7.5,
                  'items': [caption(DL, 1.2, DW, 5.2,
                                    '5. Physical Examination continued (Pertinent Findings per System)', 9, True)]})
    bands += [system_band(*s) for s in SYSTEMS]
    bands += [{'name': 'gap', 'height': 2.5, 'items': [rule(DL, 0, DR, 0, 0.2, RULE)]}, ward_band(),
              surgery_band(), drugs_band(), outcome_band(), certification_band()]
    return {'name': name, 'width': PAGE_W, 'height': PAGE_H, 'margins': 5,
            'items': [rect(5, 5, PAGE_W - 10, PAGE_H - 10, 0.3, color=GREY, repeat=True)],
            'flow': {'top': 8, 'bottom': PAGE_H - 8, 'bands': bands},
            'continuation': 'continued'}


def continuation_page():
    items = [rect(5, 5, PAGE_W - 10, PAGE_H - 10, 0.3, color=GREY),
             caption(DL, 7, 120, 5, "PATIENT'S CLINICAL SUMMARY (CF4), continued", 9, True),
             caption(DL + 104, 7.2, 44, 4.6, 'Patient:', 8, align='right'),
             item(DL + 149, 7.2, DR - DL - 149, 4.6, source='db_IPD.PATNAME', shrink=True,
                  font={'family': 'Tahoma', 'size': 8, 'bold': True}),
             caption(DL + 104, 11.6, 44, 4.6, 'Hospital record no.:', 8, align='right'),
             item(DL + 149, 11.6, 40, 4.6, source='db_Patient.ID'),
             rule(DL, 16.8, DR, 16.8, 0.3)]
    return {'name': 'continued', 'width': PAGE_W, 'height': PAGE_H, 'margins': 5, 'hidden': True,
            'items': items, 'flow': {'top': 19, 'bottom': PAGE_H - 8, 'bands': []}}


# ---------------------------------------------------------------------------------------------

def main():
    pages = []
    for number, long_diagnosis in ((1, False), (3, True)):
        svg, items = Front(long_diagnosis).build()
        background = 'cf4_front_long' if long_diagnosis else 'cf4_front'
        title = 'CF4 front page' + (', long-diagnosis variant' if long_diagnosis else '')
        write_background(svg, background, title)
        front = {'name': f'page{number}', 'width': PAGE_W, 'height': PAGE_H, 'margins': 10,
                 'background': background, 'items': items}
        pages.append(front)
        pages.append(drawn_page(f'page{number + 1}', long_diagnosis))
    pages.append(continuation_page())
    write_template('frp_CF4', pages, VALUE)


if __name__ == '__main__':
    main()
