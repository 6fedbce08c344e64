#!/usr/bin/python3
"""Makes an Anki package for the cards tool's tests.

usage: anki_fixture.py legacy|current OUT.apkg MEDIA_DIR [NOTES]

The notes (default the test notes; NOTES notes for timings, note i naming pic<i>.jpg and
tone<i>.mp3) use the media files in MEDIA_DIR by name. "legacy" is the older form (collection.anki2, JSON media list,
files as they are); "current" the form Anki writes today (zstd-compressed collection.anki21b and
media, a protobuf media list and meta file, and a stand-in collection.anki2 that only says to update).
"""
import hashlib
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import zipfile

BASIC, REVERSED, VOCAB = 1001, 1002, 1003
TYPES = [  # id, name, fields, templates
    (BASIC, "Basic", ["Front", "Back"], 1),
    (REVERSED, "Basic (and reversed card)", ["Front", "Back"], 2),
    (VOCAB, "Vocab", ["Word", "Meaning", "Example"], 1),
]
NOTES = [
    (BASIC, ["<b>perro</b><img src=\"pic.png\">", "dog[sound:tone.mp3]"]),
    (BASIC, ["gato<img src='pic.jpg'>", "cat [sound:tone.ogg]"]),
    (REVERSED, ["casa<img src=pic.gif>", "house[sound:tone.wav]"]),
    (BASIC, ["roto<img src=\"broken.png\">", "broken [sound:missing.mp3]"]),
    (VOCAB, ["hablar", "to speak", "hablo espa&ntilde;ol"]),
    (BASIC, ["this front is much longer than twenty", "long"]),
]

def varint(n):
    out = b""
    while True:
        b = n & 0x7F
        n >>= 7
        if n:
            out += bytes([b | 0x80])
        else:
            return out + bytes([b])

def field(number, data):
    return varint(number << 3 | 2) + varint(len(data)) + data

def zstd(data):
    return subprocess.run(["zstd", "-q", "-c"], input=data, stdout=subprocess.PIPE, check=True).stdout

def notes_table(db):
    db.execute("CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null,"
               " mod integer not null, usn integer not null, tags text not null, flds text not null,"
               " sfld integer not null, csum integer not null, flags integer not null, data text not null)")

def add_notes(db, notes):
    for i, (mid, fields) in enumerate(notes):
        db.execute("INSERT INTO notes VALUES (?, ?, ?, 0, -1, '', ?, ?, 0, 0, '')",
                   (1000 + i, "g%d" % i, mid, "\x1f".join(fields), fields[0]))

def legacy_collection(path, notes):
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE col (id integer primary key, crt integer, mod integer, scm integer, ver integer,"
               " dty integer, usn integer, ls integer, conf text, models text, decks text, dconf text, tags text)")
    models = {str(i): {"id": i, "name": name, "type": 0,
                       "flds": [{"name": f, "ord": k} for k, f in reversed(list(enumerate(fields)))],
                       "tmpls": [{"name": "Card %d" % (k + 1), "ord": k} for k in range(templates)]}
              for i, name, fields, templates in TYPES}
    db.execute("INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '{}', ?, '{}', '{}', '{}')", (json.dumps(models),))
    notes_table(db)
    add_notes(db, notes)
    db.commit()
    db.close()

def current_collection(path, notes):
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE col (id integer primary key, crt integer, mod integer, scm integer, ver integer,"
               " dty integer, usn integer, ls integer, conf text, models text, decks text, dconf text, tags text)")
    db.execute("INSERT INTO col VALUES (1, 0, 0, 0, 18, 0, 0, 0, '', '', '', '', '')")
    db.execute("CREATE TABLE notetypes (id integer primary key, name text, mtime_secs integer, usn integer, config blob)")
    db.execute("CREATE TABLE fields (ntid integer, ord integer, name text, config blob, primary key (ntid, ord))")
    db.execute("CREATE TABLE templates (ntid integer, ord integer, name text, mtime_secs integer, usn integer,"
               " config blob, primary key (ntid, ord))")
    for i, name, fields, templates in TYPES:
        db.execute("INSERT INTO notetypes VALUES (?, ?, 0, 0, x'')", (i, name))
        for k, f in enumerate(fields):
            db.execute("INSERT INTO fields VALUES (?, ?, ?, x'')", (i, k, f))
        for k in range(templates):
            db.execute("INSERT INTO templates VALUES (?, ?, ?, 0, 0, x'')", (i, k, "Card %d" % (k + 1)))
    notes_table(db)
    add_notes(db, notes)
    db.commit()
    db.close()

def main():
    form, out, media_dir = sys.argv[1:4]
    notes = NOTES
    if len(sys.argv) >= 5:  # for timings: note i shows pic<i>.jpg and plays tone<i>.mp3
        notes = [(BASIC, ["word %d<img src=\"pic%d.jpg\">" % (i, i), "back %d[sound:tone%d.mp3]" % (i, i)])
                 for i in range(int(sys.argv[4]))]
    names = sorted(n for n in os.listdir(media_dir) if not n.startswith("."))
    with tempfile.TemporaryDirectory() as tmp, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        col = os.path.join(tmp, "col")
        if form == "legacy":
            legacy_collection(col, notes)
            z.write(col, "collection.anki2")
            z.writestr("media", json.dumps({str(i): n for i, n in enumerate(names)}))
            for i, n in enumerate(names):
                z.write(os.path.join(media_dir, n), str(i))
        else:
            current_collection(col, notes)
            z.writestr("collection.anki21b", zstd(open(col, "rb").read()))
            stand_in = os.path.join(tmp, "old")
            legacy_collection(stand_in, [(BASIC, ["Please update to the latest Anki version", ""])])
            z.write(stand_in, "collection.anki2")
            z.writestr("meta", varint(1 << 3) + varint(3))
            entries = b""
            for i, n in enumerate(names):
                data = open(os.path.join(media_dir, n), "rb").read()
                entry = field(1, n.encode()) + varint(2 << 3) + varint(len(data)) + field(3, hashlib.sha1(data).digest())
                entries += field(1, entry)
                z.writestr(str(i), zstd(data))
            z.writestr("media", zstd(entries))

main()
