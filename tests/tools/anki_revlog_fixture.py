#!/usr/bin/python3
"""Makes an Anki package (the older form, no media) whose collection holds a review log.

usage: anki_revlog_fixture.py OUT.apkg

Notes: "uno"/"one" (learnt with Good, Good, then reviewed Good three days on), "casa"/"house" of a
type with a reversed card (the first card Easy; the reversed card Again, then a reschedule entry of
ease 0), and "tres"/"three", never reviewed. Times are UTC.
"""
import calendar
import json
import os
import sqlite3
import sys
import tempfile
import zipfile

BASIC, REVERSED = 1001, 1002

def ms(when):
    return calendar.timegm(tuple(int(x) for x in when.replace("T", "-").replace(":", "-").split("-")) + (0, 0, 0)) * 1000

def main():
    out = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        path = os.path.join(tmp, "col")
        db = sqlite3.connect(path)
        db.execute("CREATE TABLE col (id integer primary key, crt integer, mod integer, scm integer, ver integer,"
                   " dty integer, usn integer, ls integer, conf text, models text, decks text, dconf text, tags text)")
        models = {str(i): {"id": i, "name": name, "type": 0,
                           "flds": [{"name": "Front", "ord": 0}, {"name": "Back", "ord": 1}],
                           "tmpls": [{"name": "Card %d" % (k + 1), "ord": k} for k in range(templates)]}
                  for i, name, templates in [(BASIC, "Basic", 1), (REVERSED, "Basic (and reversed card)", 2)]}
        db.execute("INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '{}', ?, '{}', '{}', '{}')", (json.dumps(models),))
        db.execute("CREATE TABLE notes (id integer primary key, guid text, mid integer, mod integer, usn integer,"
                   " tags text, flds text, sfld integer, csum integer, flags integer, data text)")
        db.execute("CREATE TABLE cards (id integer primary key, nid integer, did integer, ord integer, mod integer,"
                   " usn integer, type integer, queue integer, due integer, ivl integer, factor integer,"
                   " reps integer, lapses integer, left integer, odue integer, odid integer, flags integer,"
                   " data text)")
        db.execute("CREATE TABLE revlog (id integer primary key, cid integer, usn integer, ease integer,"
                   " ivl integer, lastIvl integer, factor integer, time integer, type integer)")
        for nid, mid, front, back in [(10, BASIC, "uno", "one"), (20, REVERSED, "casa", "house"),
                                      (30, BASIC, "tres", "three")]:
            db.execute("INSERT INTO notes VALUES (?, ?, ?, 0, -1, '', ?, ?, 0, 0, '')",
                       (nid, "g%d" % nid, mid, front + "\x1f" + back, front))
        for cid, nid, ord_ in [(100, 10, 0), (200, 20, 0), (201, 20, 1), (300, 30, 0)]:
            db.execute("INSERT INTO cards VALUES (?, ?, 1, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '')",
                       (cid, nid, ord_))
        for when, cid, ease, kind, taken in [("2026-01-01T10:00", 100, 3, 0, 4200), ("2026-01-01T10:10", 100, 3, 0, 3000),
                                             ("2026-01-04T09:00", 100, 3, 1, 2500), ("2026-01-01T10:00", 200, 4, 0, 1500),
                                             ("2026-01-01T10:00", 201, 1, 0, 9000), ("2026-01-02T10:00", 201, 0, 4, 0)]:
            db.execute("INSERT INTO revlog VALUES (?, ?, -1, ?, 0, 0, 0, ?, ?)", (ms(when) + cid, cid, ease, taken, kind))
        db.commit()
        db.close()
        z.write(path, "collection.anki2")

main()
