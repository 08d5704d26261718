// The workbook layer's messages in the language of the translators installed: Portuguese without
// any, Spanish and English with the layer's own (built into this program under :/i18n as the
// screens and cota build them into theirs).

#include "sheets/grid_writer.h"
#include "sheets/workbook.h"
#include "sheets_test_util.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

using namespace Qt::Literals::StringLiterals;
using namespace cota::sheets;
using namespace cota::sheets::test;

namespace {

void writeBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The message of the WorkbookError or WriteError that f throws.
std::string messageOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const WorkbookError &e) {
        return e.what();
    } catch (const WriteError &e) {
        return e.what();
    }
    return "(no failure)";
}

// A text in each language: Portuguese, Spanish, English.
struct Said
{
    std::string pt, es, en;

    const std::string &in(int language) const
    {
        return language == 1 ? pt : language == 2 ? es : en;
    }
};

} // namespace

// Real failures of reading and writing come in the language installed, the system's own words
// (strerror) as they are, the file or part named once, and a detail of a corrupt workbook
// translated inside the message that tells it.
TEST(SheetsMessages, followTheLanguageOfTheTranslatorsInstalled)
{
    // QCoreApplication sets the process's locale from the environment: the other tests keep theirs
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    int argc = 1;
    char name[] = "sheets_tests";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string missing = folder + "/falta.xlsx";
    const std::string text = folder + "/cotas.csv.xlsx";
    writeBytes(text, "Código;Quantidade\n101;10\n");
    const std::string truncated = folder + "/truncada.xlsx";
    const std::string whole = makeXlsx(sheetXml(R"(<row r="1"><c r="A1"><v>10</v></c></row>)"));
    writeBytes(truncated, whole.substr(0, whole.size() / 2));
    const std::string outside = folder + "/fora.xlsx";
    auto entries = xlsxEntries(sheetXml({}));
    for (auto &[part, xml] : entries)
        if (part == "xl/_rels/workbook.xml.rels")
            xml.replace(xml.find("worksheets/sheet1.xml"), 21, "../../sheet1.xml");
    writeBytes(outside, makeZip(entries));
    const std::string unclosed = folder + "/aberta.xlsx";
    const std::string unclosedXml = sheetXml("<row><c><v>1</v></row>");
    writeBytes(unclosed, makeXlsx(unclosedXml));
    // the scanner tells the position of the end tag's name
    const std::string endTag = std::to_string(unclosedXml.find("</row>") + 2);
    const std::string excel4 = folder + "/excel4.xls";
    writeBytes(excel4, std::string("\x09\x04\x06\x00\x00\x00\x10\x00\x00\x00", 10));
    const std::string unwritable = folder + "/nao-existe/cota.xlsx";
    const std::string noSuchFile = std::strerror(ENOENT);

    struct Case
    {
        const char *what;
        std::function<void()> fail;
        Said message;
    };
    const auto load = [](const std::string &path) {
        return [path] { (void)Workbook::loadFile(path); };
    };
    const Case cases[] = {
        {"a file that does not exist",
         load(missing),
         {"o arquivo não existe", "el archivo no existe", "the file does not exist"}},
        {"a folder",
         load(folder),
         {"é uma pasta, não um arquivo de planilha",
          "es una carpeta, no un archivo de hoja de cálculo",
          "it is a folder, not a workbook file"}},
        {"a file that is no workbook",
         load(text),
         {"arquivo não é uma planilha do Excel", "el archivo no es una hoja de cálculo de Excel",
          "the file is no Excel workbook"}},
        {"a truncated zip",
         load(truncated),
         {"planilha corrompida: arquivo zip truncado (fim do diretório não encontrado)",
          "hoja de cálculo dañada: archivo zip truncado (no se encontró el fin del directorio)",
          "corrupt workbook: truncated zip file (end of directory not found)"}},
        // raised by a handler under expat: told once, not as the detail of another corruption
        {"a relationship out of the package",
         load(outside),
         {"planilha corrompida: relação aponta para fora do pacote: ../../sheet1.xml",
          "hoja de cálculo dañada: la relación apunta fuera del paquete: ../../sheet1.xml",
          "corrupt workbook: relationship points outside the package: ../../sheet1.xml"}},
        {"an end tag that closes another element",
         [&] { (void)Workbook::loadFile(unclosed)->sheet(0); },
         {"planilha corrompida: XML inválido em xl/worksheets/sheet1.xml (posição " + endTag +
              ": marca de fim não corresponde à de início)",
          "hoja de cálculo dañada: XML inválido en xl/worksheets/sheet1.xml (posición " + endTag +
              ": la etiqueta de cierre no corresponde a la de apertura)",
          "corrupt workbook: invalid XML in xl/worksheets/sheet1.xml (position " + endTag +
              ": end tag does not match the start tag)"}},
        {"an Excel 4.0 workbook",
         load(excel4),
         {"planilha do Excel 4.0 não é suportada: salve-a como Pasta de Trabalho do Excel (.xlsx)",
          "la hoja de cálculo de Excel 4.0 no se admite: guárdela como Libro de Excel (.xlsx)",
          "an Excel 4.0 workbook is not supported: save it as Excel Workbook (.xlsx)"}},
        {"a write into a folder that does not exist",
         [&] {
             writeGridFile(ExportFormat::Xlsx, unwritable, std::vector<GridColumn>(1),
                           [](GridWriter &) {});
         },
         {"não foi possível criar o arquivo " + unwritable + ": " + noSuchFile,
          "no se pudo crear el archivo " + unwritable + ": " + noSuchFile,
          "cannot create the file " + unwritable + ": " + noSuchFile}},
    };
    for (int language : {1, 2, 3, 1}) {
        QTranslator translator;
        if (language != 1) {
            const QString file =
                language == 2 ? u":/i18n/sheets_es.qm"_s : u":/i18n/sheets_en.qm"_s;
            ASSERT_TRUE(translator.load(file)) << file.toStdString();
            ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", language " + std::to_string(language));
            EXPECT_EQ(messageOf(c.fail), c.message.in(language));
        }
    }
    std::setlocale(LC_ALL, locale.c_str());
}
