#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora (tests/fuzz/corpus/<target>/) from the tests' fixtures: the
string literals of the tests that exercise each reader, the packaged data files and the local server's
content. Run from anywhere; the output is committed."""
import hashlib
import json
import pathlib
import re
import shutil

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "tests" / "fuzz" / "corpus"

RAW = re.compile(r'R"([^(\s]*)\((.*?)\)\1"', re.S)
PLAIN = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def unescape(text):
    out, i = bytearray(), 0
    simple = {"n": 10, "t": 9, "r": 13, "0": 0, "\\": 92, '"': 34, "'": 39}
    raw = text.encode("utf-8")
    while i < len(raw):
        c = raw[i]
        if c == 92 and i + 1 < len(raw):
            n = chr(raw[i + 1])
            if n == "x":
                digits = re.match(rb"[0-9a-fA-F]{1,2}", raw[i + 2:])
                if digits:
                    out.append(int(digits.group(0), 16))
                    i += 2 + len(digits.group(0))
                    continue
            if n in simple:
                out.append(simple[n])
                i += 2
                continue
        out.append(c)
        i += 1
    return bytes(out)


def literals(path):
    """The string literals of a test source, adjacent plain literals joined."""
    text = path.read_text(encoding="utf-8")
    found = [m.group(2).encode("utf-8") for m in RAW.finditer(text)]
    text = RAW.sub('""', text)
    # Join "a" "b" continuations before reading plain literals.
    text = re.sub(r'"\s*\n\s*"', "", text)
    found += [unescape(m.group(1)) for m in PLAIN.finditer(text)]
    return found


def write(target, items):
    folder = OUT / target
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    seen = set()
    for item in items:
        if isinstance(item, str):
            item = item.encode("utf-8")
        if item in seen:
            continue
        seen.add(item)
        name = hashlib.sha1(item).hexdigest()[:16]
        (folder / name).write_bytes(item)
    return len(seen)


def from_tests(files, keep):
    items = []
    for name in files:
        for lit in literals(ROOT / "tests" / name):
            if keep(lit):
                items.append(lit)
    return items


def files(pattern):
    return [p.read_bytes() for p in sorted(ROOT.glob(pattern))]


def png(width, height, declared=None):
    """An RGBA PNG of one colour; declared writes another size into its header."""
    import struct
    import zlib

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    w, h = declared or (width, height)
    rows = b"".join(b"\0" + b"\x40\x80\xc0\xff" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def wav(frames, declared=None):
    """A mono 16-bit PCM WAV; declared writes another size into its data chunk."""
    import struct
    data = b"\x01\x02" * frames
    fmt = struct.pack("<HHIIHH", 1, 1, 8000, 16000, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack(
        "<I", len(data) if declared is None else declared) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def ogg_page(seq, granule, packet):
    """One Ogg page (checksum left zero: the readers check the sizes first)."""
    import struct
    lacing = [255] * (len(packet) // 255) + [len(packet) % 255]
    return (b"OggS\0" + (b"\x02" if seq == 0 else b"\0") + struct.pack("<qIII", granule, 7, seq, 0)
            + bytes([len(lacing)]) + bytes(lacing) + packet)


def media():
    """Pictures and sounds for the media readers: whole, cut, and declaring more than they hold."""
    import struct
    vorbis_id = b"\x01vorbis" + struct.pack("<IBIiiiBB", 0, 2, 44100, 0, 128000, 0, 0xB8, 1)
    ogg = (ogg_page(0, 0, vorbis_id) + ogg_page(1, 0, b"\x03vorbis" + b"c" * 20)
           + ogg_page(2, 4096, b"a" * 300))
    items = [png(4, 3), png(4, 3)[:40], png(4, 3, declared=(16384, 16384)), png(1, 1)[:20],
             wav(100), wav(100)[:120], wav(4, declared=2600000000), wav(4, declared=0xFFFFFFFF),
             ogg, ogg[:-50], ogg[:30], ogg_page(0, 1 << 40, vorbis_id)]
    # Each item with the reader it is for in its first byte: 0 picture, 1 sound.
    return [bytes([0]) + item if item.startswith(b"\x89PNG") else bytes([1]) + item for item in items]


def main():
    counts = {}
    counts["media_files"] = write("media_files", media())
    xml = lambda s: b"<" in s and b">" in s
    counts["xml_reader"] = write(
        "xml_reader",
        from_tests(["foundation/xml/XmlReaderTest.cpp", "foundation/xml/XmlSerializerTest.cpp"], xml)
        + files("assets/**/*.xml"))
    counts["xml_deserializer"] = write(
        "xml_deserializer", from_tests(["foundation/xml/XmlSerializerTest.cpp"], xml))
    counts["properties"] = write(
        "properties",
        from_tests(["foundation/collections/PropertiesTest.cpp"], lambda s: b"=" in s or b"#" in s)
        + files("assets/Data/*.txt"))
    counts["csv"] = write(
        "csv", from_tests(["foundation/xml/CsvHelperTest.cpp"], lambda s: len(s) > 0))
    counts["task_language"] = write(
        "task_language",
        from_tests(["tasks/engine/language/TaskReaderTest.cpp", "tasks/engine/language/TaskSettingsTest.cpp"],
                   lambda s: b"task" in s or b"typedef" in s or b"include" in s)
        + files("assets/Data/task-config.txt") + files("assets/Data/tasks/*.txt"))
    counts["triggers_file"] = write(
        "triggers_file",
        from_tests(["tasks/engine/triggers/TriggersFileTest.cpp", "tasks/engine/triggers/TaskTriggersTest.cpp"],
                   lambda s: b"<" in s)
        + files("assets/Data/task-triggers-config.xml"))
    counts["text_files"] = write(
        "text_files",
        from_tests(["presentation/localization/CsvLocalizationParserTest.cpp", "engine/ui/LayoutAndTextTest.cpp"],
                   lambda s: b";" in s or b"<" in s)
        + files("assets/tids/*.txt"))
    # A player-state document as the local server writes it, and the fixtures of the section readers.
    state = ROOT / "tests" / "fuzz" / "seeds" / "player-state.json"
    counts["player_state"] = write(
        "player_state",
        [state.read_bytes()]
        + from_tests(["player/PlayerFillTests.cpp", "player/SectionReadingTests.cpp", "player/CapsuleTests.cpp"],
                     lambda s: s.strip().startswith(b"{")))
    counts["blueprint"] = write(
        "blueprint",
        files("devserver/content/blueprints/*.json")
        + from_tests(["player/BlueprintTests.cpp", "server/BlueprintCacheTest.cpp"],
                     lambda s: s.strip().startswith(b"{")))
    requests = [
        "POST /signup/guest\nMelko-Client-Version: 1.0.0\n\n{}",
        "GET /users/$USER/state?access_token=$TOKEN&language=en\n\n",
        "PUT /users/$USER/stages/island1-stage1/complete?access_token=$TOKEN\nMelko-Request-Id: r1\n\n{}",
        "PUT /users/$USER/capsules/c1/activate?access_token=$TOKEN\nMelko-Client-Time: 1700000000000\n\n{}",
        "PUT /users/$USER/capsules/c1/accelerate?access_token=$TOKEN\n\n{}",
        "PUT /users/$USER/challenge?access_token=$TOKEN\nMelko-Request-Id: r2\n\n{\"success\":\"true\",\"seconds\":\"42\"}",
        "PUT /users/$USER/preferences/k?access_token=$TOKEN\n\nvalue",
        "PUT /users/$USER/profile?access_token=$TOKEN\n\n{\"name\":\"Ana\",\"gender\":\"F\",\"age\":\"9\",\"avatar\":\"AVATAR_A\"}",
        "POST /users/$USER/cheats/addFunds?access_token=$TOKEN\n\n{\"funds\":[{\"type\":\"gems\",\"quantity\":\"5\"}]}",
        "GET /blueprints?id=duck&id=apple\n\n",
        "GET /blueprints/%2e%2e%2fx\n\n",
        "POST /test/clock\n\n{\"offsetMs\":\"1000\"}",
        "PUT /users/$USER/inventory/duck/place/island1-spot1?access_token=$TOKEN\n\n{",
    ]
    counts["server_request"] = write("server_request", requests)
    for name, n in sorted(counts.items()):
        print(f"{name}: {n}")


if __name__ == "__main__":
    main()
