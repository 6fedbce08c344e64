#!/usr/bin/python3
"""Mnemosyne itself, headless, as the judge of the cards tool's Mnemosyne files.

usage: mnemosyne_judge.py DATA_DIR import-tsv FILE     imports FILE with Mnemosyne's own Tsv importer
                                                       and prints each card: its type and its fields
       mnemosyne_judge.py DATA_DIR export-cards FILE   writes the cards as Mnemosyne's .cards file

Exits 3 when Mnemosyne is not installed.
"""
import json
import os
import sys

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
try:
    from mnemosyne.script import Mnemosyne
except ImportError:
    sys.exit(3)

data_dir, command, path = sys.argv[1:4]
m = Mnemosyne(data_dir)
w = m.main_widget()
errors = []
w.show_question = lambda *a, **k: 0
w.show_error = lambda *a, **k: errors.append(str(a))
w.show_information = lambda *a, **k: None
w.show_export_metadata_dialog = lambda *a, **k: {}
formats = {type(f).__name__: f for f in m.component_manager.all("file_format")}
if command == "import-tsv":
    formats["Tsv"].do_import(path)
    m.database().save()
    db = m.database()
    for card_id, _ in db.active_cards():
        card = db.card(card_id, is_id_internal=True)
        print(json.dumps([card.card_type.id, card.fact.data], sort_keys=True, ensure_ascii=False))
else:
    formats["Mnemosyne2Cards"].do_export(os.path.abspath(path))
m.finalise()
if errors:
    print("errors:", errors, file=sys.stderr)
    sys.exit(1)
