#!/usr/bin/python3
"""Makes the decks and hostile packages of the cards tool's deck tests.

usage: deck_fixture.py decks legacy|current OUT.apkg NOTES   notes in Spanish, Spanish::Verbs and French
       deck_fixture.py fields OUT.apkg MEDIA_DIR             a four-field type, cloze, optional reverse
       deck_fixture.py hostile view|false-size|bomb|false-media OUT.apkg
       deck_fixture.py mnemosyne OUT.cards MEDIA_DIR         a Mnemosyne 2 .cards export

MEDIA_DIR holds pic.jpg, pic.png, tone.mp3 and broken.mp3 (not a sound).
"""
import json
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zipfile
from xml.sax.saxutils import escape

SPANISH, VERBS, FRENCH = 11, 12, 13
DECKS = {1: "Default", SPANISH: "Spanish", VERBS: "Spanish::Verbs", FRENCH: "French"}
BASIC, FOUR, CLOZE, OPTIONAL = 1001, 1002, 1003, 1004
TYPES = [  # id, name, fields, templates, cloze
    (BASIC, "Basic", ["Front", "Back"], 1, False),
    (FOUR, "Vocabulary", ["Word", "Meaning", "Audio", "Image"], 1, False),
    (CLOZE, "Cloze", ["Text", "Back Extra"], 1, True),
    (OPTIONAL, "Basic (optional reversed card)", ["Front", "Back", "Add Reverse"], 2, False),
]


def varint(n):
    out = b""
    while True:
        b = n & 0x7F
        n >>= 7
        if not n:
            return out + bytes([b])
        out += bytes([b | 0x80])


def zstd(data):
    return subprocess.run(["zstd", "-q", "-c"], input=data, stdout=subprocess.PIPE, check=True).stdout


def collection(path, form, notes):
    """notes: (type, fields, deck)"""
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE col (id integer primary key, crt integer, mod integer, scm integer, ver integer,"
               " dty integer, usn integer, ls integer, conf text, models text, decks text, dconf text, tags text)")
    if form == "legacy":
        models = {str(i): {"id": i, "name": name, "type": 1 if cloze else 0,
                           "flds": [{"name": f, "ord": k} for k, f in enumerate(fields)],
                           "tmpls": [{"name": "Card %d" % (k + 1), "ord": k} for k in range(templates)]}
                  for i, name, fields, templates, cloze in TYPES}
        decks = {str(i): {"id": i, "name": n} for i, n in DECKS.items()}
        db.execute("INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '{}', ?, ?, '{}', '{}')",
                   (json.dumps(models), json.dumps(decks)))
    else:
        db.execute("INSERT INTO col VALUES (1, 0, 0, 0, 18, 0, 0, 0, '', '', '', '', '')")
        db.execute("CREATE TABLE notetypes (id integer primary key, name text, mtime_secs integer, usn integer,"
                   " config blob)")
        db.execute("CREATE TABLE fields (ntid integer, ord integer, name text, config blob, primary key (ntid, ord))")
        db.execute("CREATE TABLE templates (ntid integer, ord integer, name text, mtime_secs integer, usn integer,"
                   " config blob, primary key (ntid, ord))")
        db.execute("CREATE TABLE decks (id integer primary key, name text, mtime_secs integer, usn integer,"
                   " common blob, kind blob)")
        for i, name, fields, templates, cloze in TYPES:
            db.execute("INSERT INTO notetypes VALUES (?, ?, 0, 0, ?)", (i, name, varint(1 << 3) + varint(1 if cloze else 0)))
            for k, f in enumerate(fields):
                db.execute("INSERT INTO fields VALUES (?, ?, ?, x'')", (i, k, f))
            for k in range(templates):
                db.execute("INSERT INTO templates VALUES (?, ?, ?, 0, 0, x'')", (i, k, "Card %d" % (k + 1)))
        for i, n in DECKS.items():
            db.execute("INSERT INTO decks VALUES (?, ?, 0, 0, x'', x'')", (i, n.replace("::", "\x1f")))
    db.execute("CREATE TABLE notes (id integer primary key, guid text, mid integer, mod integer, usn integer,"
               " tags text, flds text, sfld integer, csum integer, flags integer, data text)")
    db.execute("CREATE TABLE cards (id integer primary key, nid integer, did integer, ord integer, mod integer,"
               " usn integer, type integer, queue integer, due integer, ivl integer, factor integer, reps integer,"
               " lapses integer, left integer, odue integer, odid integer, flags integer, data text)")
    for i, (mid, fields, deck) in enumerate(notes):
        db.execute("INSERT INTO notes VALUES (?, ?, ?, 0, -1, '', ?, ?, 0, 0, '')",
                   (1000 + i, "g%d" % i, mid, "\x1f".join(fields), fields[0]))
        db.execute("INSERT INTO cards VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '')",
                   (5000 + i, 1000 + i, deck))
    db.commit()
    db.close()


def package(out, form, notes, media_dir=None, names=()):
    with tempfile.TemporaryDirectory() as tmp, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        col = os.path.join(tmp, "col")
        collection(col, form, notes)
        if form == "legacy":
            z.write(col, "collection.anki2")
            z.writestr("media", json.dumps({str(i): n for i, n in enumerate(names)}))
            for i, n in enumerate(names):
                z.write(os.path.join(media_dir, n), str(i))
        else:
            z.writestr("collection.anki21b", zstd(open(col, "rb").read()))
            z.writestr("meta", varint(1 << 3) + varint(3))
            z.writestr("media", zstd(b""))


def decks(form, out, count):
    third = count // 3
    notes = [(BASIC, ["word %d" % i, "back %d" % i],
              SPANISH if i < third else VERBS if i < 2 * third else FRENCH) for i in range(count)]
    package(out, form, notes)


def fields(out, media_dir):
    notes = [
        # Word, Meaning, Audio, Image: the sound and the picture of fields three and four.
        (FOUR, ["perro", "dog", "[sound:tone.mp3]", "<img src=\"pic.jpg\"><img src=\"pic.png\">"], SPANISH),
        (CLOZE, ["{{c1::Berlin}} ist {{c2::gro\u00df::wie}}", "Deutschland <img src=\"pic.png\">"], SPANISH),
        (OPTIONAL, ["uno", "one", ""], SPANISH),
        (OPTIONAL, ["dos", "two", "y"], SPANISH),
        (BASIC, ["[sound:broken.mp3]", ""], SPANISH),  # nothing left once its sound fails
    ]
    package(out, "legacy", notes, media_dir, ["pic.jpg", "pic.png", "tone.mp3", "broken.mp3"])


def set_sizes(data, name, size):
    """Writes a false uncompressed size for entry name into the local and central headers."""
    data = bytearray(data)
    for sig, off_size, off_name_len, off_name in ((b"PK\x03\x04", 22, 26, 30), (b"PK\x01\x02", 24, 28, 46)):
        at = 0
        while True:
            at = data.find(sig, at)
            if at < 0:
                break
            n = struct.unpack_from("<H", data, at + off_name_len)[0]
            if bytes(data[at + off_name:at + off_name + n]) == name.encode():
                struct.pack_into("<I", data, at + off_size, size)
            at += 4
    return bytes(data)


def hostile(kind, out):
    with tempfile.TemporaryDirectory() as tmp:
        col = os.path.join(tmp, "col")
        db = sqlite3.connect(col)
        if kind == "false-media":
            db.close()
            collection(col, "legacy", [(BASIC, ["w%d[sound:m%d.mp3]" % (i, i), "b"], SPANISH) for i in range(100)])
            db = sqlite3.connect(col)
        elif kind == "view":
            # A col that never ends: a recursive view counting for ever.
            db.execute("CREATE VIEW col AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                       "SELECT x AS models, x AS decks FROM n")
            db.execute("CREATE TABLE notes (id integer primary key, mid integer, flds text)")
        else:
            db.execute("CREATE TABLE notes (id integer primary key, mid integer, flds text)")
        db.commit()
        db.close()
        raw = open(col, "rb").read()
    if kind == "bomb":
        # 33 KB of zstd that unpack to a gigabyte.
        packed = subprocess.run("head -c 1100M /dev/zero | zstd -q -1 -c", shell=True, stdout=subprocess.PIPE,
                                check=True).stdout
        with zipfile.ZipFile(out, "w") as z:
            z.writestr("collection.anki21b", packed)
            z.writestr("meta", varint(1 << 3) + varint(3))
        return
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
        z.writestr("collection.anki2", raw)
        if kind == "false-media":
            z.writestr("media", json.dumps({str(i): "m%d.mp3" % i for i in range(100)}))
            for i in range(100):
                z.writestr(str(i), b"ID3 not much")
    data = open(out, "rb").read()
    if kind == "false-size":
        data = set_sizes(data, "collection.anki2", 982 * 1024 * 1024)
    if kind == "false-media":
        for i in range(100):
            data = set_sizes(data, str(i), 60 * 1024 * 1024)
    open(out, "wb").write(data)


def mnemosyne(out, media_dir):
    """Facts and cards as Mnemosyne 2 writes them: type 16 a fact, type 6 a card of a fact view."""
    facts = [
        ("f1", {"f": "uno", "b": "one <img src=\"pic.png\">"}, [("1", "1.1")]),
        ("f2", {"f": "perro", "b": "dog <audio src=\"tone.mp3\">"}, [("2", "2.1"), ("2", "2.2")]),
        ("f3", {"f": "hablar", "p_1": "ah-BLAR", "m_1": "to speak"}, [("3", "3.1"), ("3", "3.2")]),
    ]
    entries = ['<log type="10" o_id="__UNTAGGED__"><name>__UNTAGGED__</name></log>',
               '<log type="13"><fname>pic.png</fname></log>', '<log type="13"><fname>tone.mp3</fname></log>']
    for fid, data, _ in facts:
        entries.append('<log type="16" o_id="%s">%s</log>' % (
            fid, "".join("<%s>%s</%s>" % (k, escape(v), k) for k, v in data.items())))
    n = 0
    for fid, _, cards in facts:
        for card_type, view in cards:
            n += 1
            entries.append('<log type="6" o_id="c%d" card_t="%s" fact="%s" fact_v="%s" tags="__UNTAGGED__" gr="-1" '
                           'e="2.5" ac_rp="0" rt_rp="0" lps="0" ac_rp_l="0" rt_rp_l="0" l_rp="-1" n_rp="-1"></log>'
                           % (n, card_type, fid, view))
    xml = '<openSM2sync number_of_entries="%d">' % len(entries) + "\n".join(entries) + "\n</openSM2sync>"
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("cards.xml", xml)
        z.writestr("METADATA", "")
        for name in ("pic.png", "tone.mp3"):
            z.write(os.path.join(media_dir, name), name, compress_type=zipfile.ZIP_STORED)


def main():
    kind = sys.argv[1]
    if kind == "decks":
        decks(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    elif kind == "fields":
        fields(sys.argv[2], sys.argv[3])
    elif kind == "hostile":
        hostile(sys.argv[2], sys.argv[3])
    elif kind == "mnemosyne":
        mnemosyne(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)


main()
