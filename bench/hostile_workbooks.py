#!/usr/bin/env python3
"""hostile_workbooks.py KIND FILE: writes a workbook made to exhaust a reader's memory, streamed
so that making it needs little memory itself.
  strings-long   6,000,000 shared strings of 120 characters, one cell naming the first
  strings-short  50,000,000 shared strings of one letter, one cell naming the first
  cells          60,000,000 numeric cells (1,000,000 rows of 60)
"""
import sys
import zipfile

REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"


def parts(shared):
    rels = ('<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>' % REL)
    if shared:
        rels += '<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/>' % REL
    return [
        ("[Content_Types].xml",
         '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
         'package/2006/content-types"/>'),
        ("_rels/.rels",
         '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats'
         '.org/package/2006/relationships"><Relationship Id="rId1" Type="%s/officeDocument" '
         'Target="xl/workbook.xml"/></Relationships>' % REL),
        ("xl/workbook.xml",
         '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="%s"><sheets>'
         '<sheet name="Plan1" sheetId="1" r:id="rId1"/></sheets></workbook>' % (MAIN, REL)),
        ("xl/_rels/workbook.xml.rels",
         '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats'
         '.org/package/2006/relationships">%s</Relationships>' % rels),
    ]


def stream(z, name, head, pieces, tail):
    with z.open(name, "w", force_zip64=True) as f:
        f.write(head.encode())
        batch = []
        for p in pieces:
            batch.append(p)
            if len(batch) == 20000:
                f.write("".join(batch).encode())
                batch = []
        f.write("".join(batch).encode())
        f.write(tail.encode())


def main():
    kind, path = sys.argv[1], sys.argv[2]
    shared = kind.startswith("strings")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
        for name, text in parts(shared):
            z.writestr(name, text)
        sheet_head = '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s"><sheetData>' % MAIN
        sheet_tail = "</sheetData></worksheet>"
        if shared:
            stream(z, "xl/worksheets/sheet1.xml", sheet_head,
                   ['<row r="1"><c r="A1" t="s"><v>0</v></c></row>'], sheet_tail)
            if kind == "strings-long":
                count = 6000000
                texts = ("<si><t>%010d %s</t></si>" % (i, "PRODUTO CONGELADO CX 20KG " * 5)[:109]
                         for i in range(count))
            else:
                count = 50000000
                texts = ("<si><t>%s</t></si>" % chr(97 + i % 26) for i in range(count))
            stream(z, "xl/sharedStrings.xml",
                   '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s" count="%d" uniqueCount="%d">'
                   % (MAIN, count, count), texts, "</sst>")
        else:
            row = "<c><v>1</v></c>" * 60
            stream(z, "xl/worksheets/sheet1.xml", sheet_head,
                   ('<row r="%d">%s</row>' % (r, row) for r in range(1, 1000001)), sheet_tail)


if __name__ == "__main__":
    main()
