#!/usr/bin/env python3
"""Patient's clinical record (frp_PCR): two drawn letter pages, the first under the hospital's
letterhead, the second the physical examination system by system; texts grow with their length."""
from formkit import LETTER, boxed_tick, caption, letterhead, rule, underlined, value, write_template

W, H = LETTER
L, R = 10.0, W - 10.0
TEXT = {'family': 'Tahoma', 'size': 10}
LABEL = 8

SYMPTOMS = [
    [('ALTEREDMENTALSENSORIUM', 'Altered mental sensorium'), ('ABDOMINALCRAMP', 'Abdominal cramp/pain'),
     ('ANOREXIA', 'Ancrexia'), ('BLEEDINGGUMS', 'Bleeding gums'), ('BODYWEAKNESS', 'Body weakness'),
     ('BLURREDVISION', 'Blurring of vision'), ('CHESTPAIN', 'Chest pain/discomfort'),
     ('CONSTIPATION', 'Constipation'), ('COUGH', 'Cough')],
    [('DIARRHEA', 'Diarrhea'), ('DIZZINESS', 'Dizziness'), ('DYSPHAGIA', 'Dysphagia'), ('DYSPNEA', 'Dyspnea'),
     ('DYSURIA', 'Dysuria'), ('EPISTAXIS', 'Epistaxis'), ('FEVER', 'Fever'),
     ('FREQOFURINATION', 'Frequency of urination'), ('HEADACHE', 'Headache')],
    [('HEMATEMESIS', 'Hemabemasis'), ('HEMATURIA', 'Hemaburia'), ('HEMOPTYSIS', 'Hemoptysis'),
     ('IRRITABILITY', 'Irritability'), ('JAUNDICE', 'Jaudince'), ('LOWEREXTREMITYEDEMA', 'Lower exremity edema'),
     ('MYALGIA', 'Myalgia'), ('ORTHOPNEA', 'Orthopness'), ('PAIN', 'Pain, _____________site')],
    [('PALPITATIONS', 'Palpitations'), ('SEIZURES', 'Setzures'), ('SKINRASHES', 'Skin rashes'),
     ('STOOLBLOODY', 'Stool, bloody/black tarry/mucold'), ('SWEATS', 'Sweating'),
     ('URGENCYOFURINATION', 'Urgency'), ('VOMITING', 'Vomiting'), ('WEIGHTLOSS', 'Weight loss'),
     ('PERTINENT_OTHERS', 'Other_____________________')],
]

SYSTEMS = [
    ('HEENT:', [('HEENTEN', 'Essentialy Normal'), ('HEENABNORMALPR', 'Abnormal pupillary reaction'),
                ('HEENCERVICALLYMP', 'Cervical lymphadenopathy'), ('HEENDRYMUCUS', 'Dry mucous membrane'),
                ('HEENTICTERIC', 'Icteric sclerae'), ('HEENTPALE', 'Pale conjuctivae'),
                ('HEENTSUNKENEB', 'Sunken eyeballs'), ('HEENSUNKENFON', 'Sunken fontanelle')], 'HEENOTH'),
    ('CHEST/LUNGS:', [('CHESTEN', 'Essentialy Normal'), ('CHESTASYM', 'Asymmetrical chest expansion'),
                      ('CHESTDECREASEDBS', 'Decreased breath sounds'), ('CHESTWHEEZING', 'Wheezes'),
                      ('CHESTLUMPS', 'Lump/s over breast(s)'), ('CHESTRALES', 'Rales/crackles/rhonchi'),
                      ('CHESTINTER', 'Intercostal rib/clavicular retraction')], 'CHESOTHERS'),
    ('CVS:', [('CVSEN', 'Essentialy Normal'), ('CVSDISPLACED', 'Displaced apex beat'),
              ('CVSHEAVES', 'Heaves and/or thrills'), ('CVSPERI', 'Pericardial bulge'),
              ('CVSIRREG', 'Irregular rhythm'), ('CVSMUFFLED', 'Muffled heart sounds'), ('CVSMURMUR', 'Murmur')],
     'CVSOTHERS'),
    ('ABDOMEN:', [('ABDEN', 'Essentialy Normal'), ('ABDRIGIDITY', 'Abdominal rigidity'),
                  ('ABDTENDER', 'Abdomen tenderness'), ('ABDHYPERACTIVE', 'Hyperactive bowel sounds'),
                  ('ABDMASS', 'Palpable mass(es)'), ('ABDLYMPANITIC', 'Tympanitic/dull abdomen'),
                  ('ABDUTERINE', 'Uterine contraction')], 'ABDOTHERS'),
    ('GU (IE):', [('GUEN', 'Essentialy Normal'), ('GUBLOOD', 'Blood stained in exam finger'),
                  ('GUCERVICAL', 'Cervical dilatation'), ('GUDISCHARGE', 'Presence of abnormal discharge')],
     'GUOTHERS'),
    ('SKIN/EXTREMITIES:', [('SKINEN', 'Essentialy Normal'), ('SKINCLUBBING', 'Clubbing'),
                           ('SKINCOLD', 'Cold clammy skin'), ('SKINCYANOSIS', 'Cyanosis/mottled skin'),
                           ('SKINEDEMA', 'Edema/swelling'), ('SKINMUSCLES', 'Decreased mobility'),
                           ('SKINPALE', 'Pale nailbeds'), ('SKINPOOR', 'Poor skin turgor'),
                           ('SKINPETECHIAE', 'Rashes/petechiae'), ('SKINWEAK', 'Weak pulses')], 'SKINOTHERS'),
    ('NEURO-EXAM:', [('NEUROEN', 'Essentialy Normal'), ('NEUROGAIT', 'Abnormal gait'),
                     ('NEUROPOSITION', 'Abnormal position sense'), ('NEUROSENSATION', 'Abnormal/decreased sensation'),
                     ('NEUROREFLEXES', 'Abnormal reflex(es)'), ('NEUROPOORMEMORY', 'Poor/altered memory'),
                     ('NEUROPOORMUSCLE', 'Poor muscle tone/strength'),
                     ('NEUROPOORCOORDINATION', 'Poor coordination')], 'NEUROOTHERS'),
]


def text_band(name, label, source, sub=None, grows=True):
    items = [caption(L, 1, R - L, 4.5, label, LABEL, True)]
    top = 5.5
    if sub:
        items.append(caption(L, 5, R - L, 4, sub, 7))
        top = 9
    fit = {'stretch': True} if grows else {'shrink': True}
    items.append(value(L + 2, top, R - L - 2, 5, source, **fit, padding=0.4, font=TEXT, form=False))
    return {'name': name, 'height': top + 6, 'items': items}


def page1():
    items = letterhead(L, R, 8)
    items.append(caption(L, 30, R - L, 6, "PATIENT'S CLINICAL RECORD", 11, True, align='center', valign='center'))
    header = []
    x = L
    for label, lw, source, w in [('SURNAME', 16, 'db_Patient.LASTNAME', 30), ('FIRST NAME', 19, 'db_Patient.FIRSTNAME', 28),
                                 ('AGE', 8, 'db_Patient.AGEYY', 7), ('SEX', 7, 'db_HospRec.GENDER', 5),
                                 ('RM.#', 9, 'ds_Room.ROOM', 18), ('DATE ADMITTED', 24, 'db_IPD.ADMITTED', 0)]:
        w = w or (R - x - lw)
        header.append(caption(x, 1, lw, 5, label, LABEL, True, valign='bottom'))
        if source == 'ds_Room.ROOM':
            # A long room name wraps at the size the data prints at; the header grows for it
            # and the room's underline follows its last line.
            room, line = underlined(x + lw, 1, w, 5, source, 10, stretch=True, form=False)
            line['growWithBand'] = True
            header += [room, line]
        else:
            header += underlined(x + lw, 1, w, 5, source, 10, shrink=True, form=False)
        x += lw + w + 1
    bands = [{'name': 'header', 'height': 8, 'items': header},
             text_band('pastmed', 'PAST MEDICAL HISTORY:', 'db_PCR.PASTMEDHISTORY'),
             text_band('family', 'FAMILY HISTORY', 'db_PCR.FAMHISTORY', '(INDICATE RELATIONSHIP)'),
             text_band('obs', 'OB-GYNE/PEDIATRIC/SURGICAL HISTORY', 'db_PCR.OBSHISTORY'),
             text_band('nutrition', 'NUTRITIONAL STATUS', 'db_PCR.NUTSTATUS'),
             text_band('immunizations', 'IMMUNIZATIONS', 'db_PCR.IMMUNIZATIONS', grows=False)]
    ros = [caption(L, 1, 60, 5, 'REVIEW OF SYSTEMS:', LABEL, True)]
    cw = (R - L) / 4
    for c, column in enumerate(SYMPTOMS):
        for r, (flag, label) in enumerate(column):
            x, y = L + c * cw, 7 + r * 4.6
            ros.append(rect_tick(x, y, 'db_RFA.' + flag))
            ros.append(ros_tick(x, y, 'db_RFA.' + flag))
            size = 7 if flag == 'PERTINENT_OTHERS' else 7.5
            ros.append(caption(x + 4.4, y - 0.4, cw - 4.6, 4.2, label, size, valign='center'))
            if flag == 'PAIN':
                ros.append(value(x + 14, y - 0.8, 22, 4, 'db_RFA.PAIN_SITE', shrink=True,
                                 font={'family': 'Tahoma', 'size': 7}, form=False))
            if flag == 'PERTINENT_OTHERS':
                ros.append(value(x + 13, y - 0.8, cw - 13.5, 4, 'db_RFA.PERTINENT_OTHERS_STATE', shrink=True,
                                 font={'family': 'Tahoma', 'size': 7}, form=False))
    bands.append({'name': 'review', 'height': 7 + 9 * 4.6 + 1, 'items': ros})
    bands.append(text_band('chief', 'CHIEF COMPLAINT(S)', 'db_PCR.CHIEFCOMP'))
    hpi = [caption(L, 1, R - L, 4.5, 'BREIF HISTORY OF PRESENT ILLNESS/MEDICO LEGAL CASE:', LABEL, True)]
    for i, label in enumerate(['NOI', 'TOI', 'POI', 'DOI']):
        hpi.append(caption(L, 6 + i * 4.5, 10, 4.5, label, LABEL, True))
    hpi.append(value(L + 12, 6, R - L - 12, 18, 'db_PCR.NOI', stretch=True, padding=0.4, font=TEXT, form=False))
    bands.append({'name': 'hpi', 'height': 25, 'items': hpi})
    vit = [caption(L, 1, 26, 5, 'VITAL SIGNS:', LABEL, True, valign='bottom')]
    x = L + 26
    vw = (R - x) / 6
    for label, field in [('BP', 'BP'), ('HR', 'HR'), ('RR', 'RR'), ('TEMP', 'TEMP'), ('WT', 'WT'), ('HT', 'HT')]:
        vit.append(caption(x, 1, 10, 5, label, LABEL, True, valign='bottom'))
        vit += underlined(x + 10, 1, vw - 12, 5, 'db_PCR.' + field, 10, shrink=True, form=False)
        x += vw
    bands.append({'name': 'vitals', 'height': 8, 'items': vit})
    return {'name': 'page1', 'width': W, 'height': H, 'margins': 0, 'items': items,
            'flow': {'top': 38, 'bottom': H - 10, 'continueTop': 10, 'bands': bands}}


def rect_tick(x, y, source):
    return boxed_tick(x, y, source, 3.4)[0]


def ros_tick(x, y, source):
    return boxed_tick(x, y, source, 3.4)[1]


NARROW = 'Arial Narrow'


def system_band(heading, findings, others):
    cw = (R - L - 34) / 4
    items = [rule(L, 0, R, 0, 0.2, '#9a9a9a'), caption(L, 1, 34, 5, heading, 10, True, family=NARROW)]
    for i, (flag, label) in enumerate(findings):
        x, y = L + 34 + (i % 4) * cw, 1.5 + (i // 4) * 4.8
        items += boxed_tick(x, y, 'db_RFA.' + flag, 3.4)
        items.append(caption(x + 4.4, y - 0.3, cw - 4.6, 4.2, label, 8, True, family=NARROW, valign='center'))
    oy = 1.5 + ((len(findings) + 3) // 4) * 4.8 + 0.4
    items += [caption(L + 34, oy, 14, 5, 'Others:', 8, True, family=NARROW),
              value(L + 48, oy, R - L - 48, 5, 'db_RFA.' + others, stretch=True, padding=0.4, font=TEXT, form=False),
              rule(L + 48, oy + 5, R, oy + 5, 0.2, grow=True)]
    return {'name': heading.rstrip(':').lower(), 'height': oy + 6, 'items': items}


def page2():
    gs = [caption(L, 1, R - L, 6, 'PHYSICAL EXAMINATION:', 12, True, family=NARROW),
          caption(L, 8, 34, 5, 'GENERAL SURVEY:', 10, True, family=NARROW)]
    gs += boxed_tick(L + 34, 8.6, 'db_RFA.GENAWAKE', 3.4)
    gs.append(caption(L + 38.5, 8, 30, 4.6, 'Awake and alert', 8, True, family=NARROW, valign='center'))
    gs += boxed_tick(L + 74, 8.6, 'db_RFA.GENALTEREDSENSORIUM', 3.4)
    gs.append(caption(L + 78.5, 8, 28, 4.6, 'Altered sensorium:', 8, True, family=NARROW, valign='center'))
    gs.append(value(L + 107, 8, R - L - 107, 5, 'db_RFA.GENALTEREDSENSORIUMTXT', stretch=True, padding=0.4,
                    font=TEXT, form=False))
    vit = [caption(L, 1, 34, 5, 'VITAL SIGNS:', 10, True, family=NARROW)]
    x = L + 34
    for label, field in [('BP:', 'VITALBP'), ('HR:', 'VITALHR'), ('RR:', 'VITALRR'), ('Temp:', 'VITALTEMP')]:
        vit.append(caption(x, 1, 10, 5, label, 8, True, family=NARROW, valign='bottom'))
        vit += underlined(x + 10, 1, 28, 5, 'db_RFA.' + field, 9, align='center', form=False,
                          font={'family': 'Arial', 'size': 9})
        x += 41
    bands = [{'name': 'survey', 'height': 14, 'items': gs}, {'name': 'vitals', 'height': 8, 'items': vit}]
    bands += [system_band(*s) for s in SYSTEMS]
    bands.append(text_band('pain', 'PAIN ASSESSMENT (IF APPLICABLE)', 'db_PCR.PAINASSESS'))
    bands.append(text_band('neuro', 'NUEROLOGIC EXAM (IF APPLICABLE)', 'db_PCR.NEUROEXAM'))
    bands.append(text_band('admitting', 'ADMITTING DIAGNOSIS:', 'db_MedAbs1.IMPRESSION'))
    sig = []
    for i, (label, lw, source) in enumerate([('ADMITTING PHYSICIAN:', 40, 'db_RFA1.QORNAME'),
                                             ("ATTENDING PHYSICIAN'S NAME & SIGNATURE:", 72, 'db_IPD.ATNDGPHYSNAME'),
                                             ('DATE DISCHARGED:', 34, 'db_IPD.DATE')]):
        y = 2 + i * 7
        sig.append(caption(L, y, lw, 5, label, LABEL, True, valign='bottom'))
        sig += underlined(L + lw, y, 100, 5, source, 10, shrink=True, form=False)
    bands.append({'name': 'physicians', 'height': 23, 'items': sig})
    items = [caption(R - 40, H - 16, 40, 4.5, 'F-ER-16.00', 8, family='Arial', align='right', repeat=True)]
    return {'name': 'page2', 'width': W, 'height': H, 'margins': 10, 'items': items,
            'flow': {'top': 10, 'bottom': H - 18, 'continueTop': 10, 'bands': bands}}


def main():
    write_template('frp_PCR', [page1(), page2()], TEXT)


if __name__ == '__main__':
    main()
