#!/usr/bin/env python3
"""Draws every form: run after changing the kit or any form's script, and commit what it writes."""
import draw_cf3
import draw_cf4
import draw_ds
import draw_medabs
import draw_ob
import draw_pcr
import draw_refform
import draw_refletter

for form in (draw_cf4, draw_ds, draw_ob, draw_medabs, draw_pcr, draw_cf3, draw_refform, draw_refletter):
    form.main()
