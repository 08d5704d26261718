#!/usr/bin/env python3
"""huge_workbooks.py KIND FILE [CODES]: writes a valid workbook of the largest height a sheet
has (1,048,576 rows), streamed so that making it needs little memory itself.
  numbers    16 numbers a row in A to P: a code in A, a quantity in C, a weight in D
  products   a title row, then product codes cycling through CODES (a file, one code a line)
             in A, a description in B, an integer quantity in C and a weight in D
"""
import sys
import zipfile

from hostile_workbooks import parts, stream

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
ROWS = 1048576


def numbers():
    for r in range(1, ROWS + 1):
        cells = "".join("<c><v>%d</v></c>" % ((r * 31 + c * 17) % (9973 if c < 11 else 997))
                        for c in range(16))
        yield '<row r="%d">%s</row>' % (r, cells)


def products(codes):
    yield ('<row r="1"><c t="inlineStr"><is><t>CODIGO</t></is></c><c t="inlineStr"><is><t>'
           'DESCRICAO</t></is></c><c t="inlineStr"><is><t>QUANTIDADE</t></is></c></row>')
    for r in range(2, ROWS + 1):
        code = codes[r % len(codes)]
        yield ('<row r="%d"><c r="A%d"><v>%s</v></c><c r="B%d" t="inlineStr"><is><t>PRODUTO %s'
               '</t></is></c><c r="C%d"><v>%d</v></c><c r="D%d"><v>0</v></c></row>'
               % (r, r, code, r, code, r, r % 500 + 1, r))


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "numbers":
        rows = numbers()
    else:
        with open(sys.argv[3]) as f:
            rows = products([line.strip() for line in f if line.strip()])
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
        for name, text in parts(False):
            z.writestr(name, text)
        stream(z, "xl/worksheets/sheet1.xml",
               '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s"><sheetData>' % MAIN,
               rows, "</sheetData></worksheet>")


if __name__ == "__main__":
    main()
