#!/usr/bin/env python3
"""Generates string/regex/unicode_data.cpp, the Unicode 5.1 tables of the regular-expression engine.

Sources:
  --ucd51  the unicode-5.1.0 package of the npm registry (`npm pack unicode-5.1.0`, unpacked): the
           Unicode 5.1 general category of every code point (categories/index.js), the code points of
           every script (scripts/<name>/code-points.js) and of every block (blocks/<name>/code-points.js).
  --ucd    a current Unicode character database (Debian's unicode-data package: /usr/share/unicode):
           the simple case mappings of UnicodeData.txt and the version each character was assigned in
           (DerivedAge.txt). A mapping is kept only when the character and its mapping both exist in
           5.1, so mappings to characters of later versions (the Cherokee lower case of 8.0, the Georgian
           capitals of 11.0, ...) are left out; a mapping that a later version changed between two 5.1
           characters would still show its current value (none is known).

The script range tables are rebuilt as the lines of the 5.1 script list: maximal runs of consecutive code
points of one script and one general category, with Lu, Ll and Lt counted as one (L&), as that list writes
them. The counts the engine documents are checked: 19316 per-character records, 171 blocks, 77 scripts,
42 Latin and 530 Common lines.

Usage: gen_unicode_tables.py --ucd51 DIR --ucd DIR --out string/regex/unicode_data.cpp
"""
import argparse
import json
import os
import re

MASK = {
    'Ll': 0x81, 'Lu': 0x82, 'Lt': 0x84, 'Lm': 0x88, 'Lo': 0x90,
    'Mn': 0x101, 'Mc': 0x102, 'Me': 0x104,
    'Zs': 0x201, 'Zl': 0x202, 'Zp': 0x204,
    'Sm': 0x401, 'Sc': 0x402, 'Sk': 0x404, 'So': 0x408,
    'Nd': 0x801, 'Nl': 0x802, 'No': 0x804,
    'Pd': 0x1001, 'Ps': 0x1002, 'Pe': 0x1004, 'Pi': 0x1008, 'Pf': 0x1010, 'Pc': 0x1020, 'Po': 0x1040,
    'Cc': 0x2001, 'Cf': 0x2002, 'Co': 0x2004, 'Cs': 0x2008, 'Cn': 0x2010,
}
# The characters the per-character table leaves out, with their category.
RANGES = [(0x3400, 0x4DB5, 'Lo'), (0x4E00, 0x9FC3, 'Lo'), (0xAC00, 0xD7A3, 'Lo'), (0xD800, 0xDB7F, 'Cs'),
          (0xDB80, 0xDBFF, 'Cs'), (0xDC00, 0xDFFF, 'Cs'), (0xE000, 0xF8FF, 'Co'), (0x20000, 0x2A6D6, 'Lo'),
          (0xF0000, 0xFFFFD, 'Co'), (0x100000, 0x10FFFD, 'Co')]
LAST_RECORD = 0xE01EF
SCRIPTS = ["Common", "Latin", "Greek", "Cyrillic", "Armenian", "Hebrew", "Arabic", "Syriac", "Thaana",
           "Devanagari", "Bengali", "Gurmukhi", "Gujarati", "Oriya", "Tamil", "Telugu", "Kannada", "Malayalam",
           "Sinhala", "Thai", "Lao", "Tibetan", "Myanmar", "Georgian", "Hangul", "Ethiopic", "Cherokee",
           "Canadian_Aboriginal", "Ogham", "Runic", "Khmer", "Mongolian", "Hiragana", "Katakana", "Bopomofo",
           "Han", "Yi", "Old_Italic", "Gothic", "Deseret", "Inherited", "Tagalog", "Hanunoo", "Buhid",
           "Tagbanwa", "Limbu", "Tai_Le", "Linear_B", "Ugaritic", "Shavian", "Osmanya", "Cypriot", "Braille",
           "Buginese", "Coptic", "New_Tai_Lue", "Glagolitic", "Tifinagh", "Syloti_Nagri", "Old_Persian",
           "Kharoshthi", "Balinese", "Cuneiform", "Phoenician", "Phags_Pa", "Nko", "Sundanese", "Lepcha",
           "Ol_Chiki", "Vai", "Saurashtra", "Kayah_Li", "Rejang", "Lycian", "Carian", "Lydian", "Cham"]


def js_value(path):
    text = open(path, encoding='utf-8').read()
    return text[text.index('=') + 1:].strip().rstrip(';')


def js_array(path):
    return json.loads(js_value(path))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--ucd51', required=True)
    ap.add_argument('--ucd', default='/usr/share/unicode')
    ap.add_argument('--out', required=True)
    args = ap.parse_args()

    cats = re.findall(r"'(\w\w)'", js_value(os.path.join(args.ucd51, 'categories', 'index.js')))
    assert len(cats) == 0x110000

    age = {}
    for line in open(os.path.join(args.ucd, 'DerivedAge.txt'), encoding='utf-8'):
        line = line.split('#')[0].strip()
        if not line:
            continue
        r, v = [x.strip() for x in line.split(';')]
        lo, hi = (r.split('..') + [r])[:2]
        for c in range(int(lo, 16), int(hi, 16) + 1):
            age[c] = tuple(int(x) for x in v.split('.'))
    in51 = lambda c: c in age and age[c] <= (5, 1)
    upper, lower = {}, {}
    for line in open(os.path.join(args.ucd, 'UnicodeData.txt'), encoding='utf-8'):
        f = line.split(';')
        c = int(f[0], 16)
        if not in51(c):
            continue
        if f[12] and in51(int(f[12], 16)):
            upper[c] = int(f[12], 16)
        if f[13] and in51(int(f[13], 16)):
            lower[c] = int(f[13], 16)

    # Per-character records as runs of consecutive code points with one category and one pair of case
    # deltas.
    inrange = lambda c: any(lo <= c <= hi for lo, hi, _ in RANGES)
    for lo, hi, g in RANGES:
        assert all(cats[c] == g for c in range(lo, hi + 1)), hex(lo)
    records = 0
    runs = []
    case_pairs = [(0, 0)]
    for c in range(0, LAST_RECORD + 1):
        g = cats[c]
        if g in ('Cn', 'Co', 'Cs') or inrange(c):
            continue
        records += 1
        d = (upper[c] - c if c in upper else 0, lower[c] - c if c in lower else 0)
        if d not in case_pairs:
            case_pairs.append(d)
        key = (g, case_pairs.index(d))
        if runs and runs[-1][0] + runs[-1][1] == c and runs[-1][2:] == list(key) and runs[-1][1] < 0xFFFF:
            runs[-1][1] += 1
        else:
            runs.append([c, 1, key[0], key[1]])
    assert records == 19316, records
    assert len(case_pairs) < 256
    cat_names = sorted(MASK, key=lambda k: MASK[k])

    blocks = []
    for name in os.listdir(os.path.join(args.ucd51, 'blocks')):
        p = os.path.join(args.ucd51, 'blocks', name, 'code-points.js')
        if os.path.exists(p):
            cp = js_array(p)
            blocks.append((cp[0], cp[-1], 'In' + name.replace(' ', '').replace('-', '')))
    blocks.sort()
    assert len(blocks) == 171, len(blocks)

    script_lines = []
    for s in SCRIPTS:
        cp = sorted(js_array(os.path.join(args.ucd51, 'scripts', s, 'code-points.js')))
        lines = []
        for c in cp:
            g = cats[c]
            g = 'L&' if g in ('Lu', 'Ll', 'Lt') else g
            if lines and lines[-1][1] == c - 1 and lines[-1][2] == g:
                lines[-1][1] = c
            else:
                lines.append([c, c, g])
        script_lines.append(lines)
    assert len(script_lines[0]) == 530 and len(script_lines[1]) == 42

    name_room = max(len(b[2]) for b in blocks) + 1
    o = []
    w = o.append
    w('// Generated by tools/gen_unicode_tables.py from the Unicode 5.1 character data; do not edit.')
    w('// Layouts and the reading of each table: string/regex/unicode.h.')
    w('#include "string/regex/unicode.h"')
    w('')
    w('WYQ_NS_BEGIN')
    w('namespace uni {')
    w('')
    w('const int32_t kCategoryMasks[kCategoryCount] = {' + ', '.join('0x%X' % MASK[k] for k in cat_names) + '};')
    w('')
    w('const CasePair kCasePairs[kCasePairCount] = {')
    for i in range(0, len(case_pairs), 8):
        w('    ' + ' '.join('{%d, %d},' % p for p in case_pairs[i:i + 8]))
    w('};')
    w('')
    w('// {first code point, count, category index, case-pair index}')
    w('const Run kRuns[kRunCount] = {')
    for i in range(0, len(runs), 6):
        w('    ' + ' '.join('{0x%X, %d, %d, %d},' % (r[0], r[1], cat_names.index(r[2]), r[3]) for r in runs[i:i + 6]))
    w('};')
    w('')
    w('const RangeRecord UniRangeTbl[10] = {')
    for lo, hi, g in RANGES:
        w('    {0x%X, 0x%X, 0x%X},' % (lo, hi, MASK[g]))
    w('};')
    w('')
    w('const BlockRecord UniBlockTbl[kBlockCount] = {')
    for lo, hi, n in blocks:
        w('    {"%s", 0x%X, 0x%X},' % (n, lo, hi))
    w('};')
    w('')
    w('// The lines of every script one after the other, in the order of kScripts.')
    w('const ScriptRange kScriptRanges[kScriptRangeCount] = {')
    flat = [l for lines in script_lines for l in lines]
    for i in range(0, len(flat), 8):
        w('    ' + ' '.join('{0x%X, 0x%X},' % (l[0], l[1]) for l in flat[i:i + 8]))
    w('};')
    w('')
    w('const ScriptRecord kScripts[kScriptCount] = {')
    at = 0
    for s, lines in zip(SCRIPTS, script_lines):
        w('    {"%s}", %d, %d},' % (s, at, len(lines)))
        at += len(lines)
    w('};')
    w('')
    w('}  // namespace uni')
    w('WYQ_NS_END')
    w('')
    counts = ('// Table sizes of unicode_data.cpp (generated by tools/gen_unicode_tables.py).\n'
              'constexpr int kCategoryCount = %d;\nconstexpr int kCasePairCount = %d;\nconstexpr int kRunCount = %d;\n'
              'constexpr int kBlockCount = %d;\nconstexpr int kBlockNameRoom = %d;\nconstexpr int kScriptCount = %d;\n'
              'constexpr int kScriptRangeCount = %d;\nconstexpr int kRecordCount = %d;\n') % (
        len(cat_names), len(case_pairs), len(runs), len(blocks), name_room, len(SCRIPTS), len(flat), records)
    with open(args.out, 'w', encoding='utf-8') as f:
        f.write('\n'.join(o))
    with open(os.path.join(os.path.dirname(args.out), 'unicode_sizes.h'), 'w', encoding='utf-8') as f:
        f.write(counts)


if __name__ == '__main__':
    main()
