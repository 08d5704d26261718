// The detail screen's export of its product grid and its history window, driven as a user
// drives them.

#include "erp_fixture.h"
#include "gui_helpers.h"
#include "quota_seed.h"
#include "scripted_dialogs.h"
#include "test_support.h"

#include "db/dataset.h"
#include "import_workbook.h"
#include "quota/product_export.h"
#include "quota/quota_reads.h"
#include "quota/quota_store.h"
#include "quota/screens/distribution_panel.h"
#include "quota/screens/header_panel.h"
#include "quota/screens/history_window.h"
#include "quota/screens/import_preview.h"
#include "quota/screens/product_panel.h"
#include "quota/screens/quota_detail.h"
#include "quota/screens/quota_list.h"
#include "services/application.h"
#include "services/dialogs.h"
#include "sheets/workbook.h"
#include "shell/library.h"
#include "widgets/data_grid.h"
#include "widgets/date_edit.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

// Read once at program start, so the seeded quota, its orders and the dates typed in the list use
// the same day even when a run crosses midnight.
const QDate Today = QDate::currentDate();
using Detail = quota::TF_CotaEstoqueComercialDetalhe;
using History = quota::TF_HistoricoAlteracaoCotaComercial;
using namespace test::gui;

// The tests compare Done and Replace with the whole message, but Unsupported only with its start,
// because the message goes on to name the file.
const QString Unsupported = u"Extensão de arquivo não suportada!"_s;
const QString Done = u"Exportação do grid concluída."_s;
const QString Replace = u"Arquivo já existe. Deseja substituí-lo?"_s;

// Company 1 with quota 9001 dated today and product rows of PALETA 101 (line SUINOS, 10 typed,
// 4 sold) and PERNIL 103 (line BOVINOS, 1.234.567 typed, 2 sold); COSTELA 102 and LOMBO 105 are
// listed without a row. Orders delivered today: PALETA 4 and PERNIL 2 in region 11.
class QuotaExportTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        erp = makeErp();
        auto &db = erp->db();
        test::seedQuotaCompany(db, Today, {{1, 11, "A", {{101, 4}, {103, 2}}}});
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (9001, :d, 1, NULL)"_s,
                   {{u"d"_s, Today}});
        productRow(101, 10, 25, 4, 10);
        productRow(103, 1234567, 1234567, 2, 2);
        shell::library::startUp();
        shell::library::DBSync(db.connection().native());
        db.execute(db.dialect().callStatement(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u"1"_s}));
        services::Application::instance()->setErrorHandler(
            [this](const QString &m) { errors.append(m); });
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        list.reset();
        shell::library::LibExit();
        shell::library::unload();
    }

    virtual std::unique_ptr<test::ErpDatabase> makeErp()
    {
        return std::make_unique<test::ErpDatabase>(GetParam());
    }
    db::Database &db() { return erp->db(); }
    void mode(const QString &segmentation)
    {
        db().execute(u"UPDATE VARGO_VEN.PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = :m "
                     "WHERE CODIGO_EMPRESA = 1"_s,
                     {{u"m"_s, segmentation}});
    }
    void productRow(double product, double q, double p, double v, double pv)
    {
        db().execute(
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (:k, 9001, :s, :a, :b, :c, :d, 0, 0)"_s,
            {{u"k"_s, 90000 + product},
             {u"s"_s, product},
             {u"a"_s, q},
             {u"b"_s, p},
             {u"c"_s, v},
             {u"d"_s, pv}});
    }
    // The list over three days before to thirty after today, its cursor on quota 9001.
    void openList()
    {
        list = std::make_unique<quota::TF_CotaEstoqueComercial>();
        list->show();
        QCoreApplication::processEvents();
        list->AdrockDateTimeEdit1->setDate(Today.addDays(-3));
        list->AdrockDateTimeEdit2->setDate(Today.addDays(30));
        list->B_Localiza->click();
        ASSERT_TRUE(list->MainTable->locate(u"Código"_s, 9001));
    }
    // Opens quota 9001 through the list's Altera button and runs body on the detail screen,
    // then closes it.
    void edit(std::function<void(Detail &)> body)
    {
        openList();
        if (testing::Test::HasFatalFailure())
            return;
        bool ran = false;
        onModalClosedByBody<Detail>([&](Detail &d) {
            ran = true;
            body(d);
            QTest::mouseClick(d.B_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(list->B_Altera, Qt::LeftButton);
        EXPECT_TRUE(ran);
    }
    // Clicks Exportar on the detail screen, the file question answered with path.
    void exportTo(Detail &d, const QString &path)
    {
        dialogs.chooseFile(path);
        QTest::mouseClick(d.btnExportar, Qt::LeftButton);
    }
    QString file(const QString &name) const { return dir.filePath(name); }
    // Exports the grid from the screen as .xlsx and as .xls under the name given, and has another
    // program read each file with script (Python: openpyxl for .xlsx, xlrd for .xls), which is
    // given the file's path: what it printed of each, .xlsx first.
    QStringList peerReadings(const QString &name, const QString &script)
    {
        const QStringList paths{file(name + u".xlsx"_s), file(name + u".xls"_s)};
        edit([&](Detail &d) {
            for (const QString &path : paths)
                exportTo(d, path);
        });
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        QStringList outs;
        for (const QString &path : paths) {
            const QString module = path.endsWith(u".xlsx"_s) ? u"openpyxl"_s : u"xlrd"_s;
            if (QProcess::execute(u"/usr/bin/python3"_s, {u"-c"_s, u"import "_s + module}) != 0) {
                ADD_FAILURE() << "python3-" << module.toStdString() << " is not installed";
                outs.append(QString());
                continue;
            }
            QProcess python;
            python.start(u"/usr/bin/python3"_s, {u"-c"_s, script, path});
            EXPECT_TRUE(python.waitForFinished(60000));
            EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
            outs.append(QString::fromUtf8(python.readAllStandardOutput()));
        }
        return outs;
    }

    std::unique_ptr<test::ErpDatabase> erp;
    std::unique_ptr<quota::TF_CotaEstoqueComercial> list;
    test::ScriptedDialogs dialogs;
    QStringList errors;
    // Deleted with its contents along with the fixture. Each test gets an empty folder, which the
    // check on leftover files relies on.
    QTemporaryDir dir;
};

// Every cell of a workbook's first sheet, "A1=text" row by row, with the row count.
QStringList cells(const QString &path)
{
    const auto book = sheets::Workbook::loadFile(path.toStdString());
    const sheets::Sheet &sheet = book->sheet(0);
    QStringList out;
    // Columns and rows count from zero, so column 2 of row 5 becomes C6. Adding to the letter A
    // works for 26 columns; the export uses ten, A to J.
    sheet.forEachCell([&](int col, int row, const sheets::CellValue &) {
        out.append(QChar(u'A' + col) + QString::number(row + 1) + u'=' +
                   QString::fromStdString(sheet.text(col, row)));
    });
    return out;
}

} // namespace

TEST_P(QuotaExportTest, ExportWritesTheGridAsTheUserSeesIt)
{
    edit([&](Detail &d) {
        const QStringList grid =
            shown(d.produtos->grdProdutos, {u"CODIGO_PRODUTO"_s, u"DESCRICAO"_s, u"QUANTIDADE"_s});
        ASSERT_EQ(grid.size(), 4);
        for (const QString &name : {u"grade.xlsx"_s, u"grade.XlS"_s}) {
            SCOPED_TRACE(name.toStdString());
            dialogs.clear();
            exportTo(d, file(name));
            EXPECT_EQ(dialogs.texts(), QStringList{Done});
            EXPECT_EQ(dialogs.fileTitles().last(), u"Exportar dados do grid"_s);
            const QStringList got = cells(file(name));
            // band row, caption row, then every product in the grid's order
            const QStringList head = got.mid(0, 14);
            EXPECT_EQ(head, (QStringList{u"C1=Cota Estoque"_s, u"E1=Campanha"_s, u"G1=Vendido"_s,
                                         u"I1=Disponível"_s, u"A2=Produto"_s, u"B2=Descrição"_s,
                                         u"C2=Quantidade"_s, u"D2=Peso"_s, u"E2=Quantidade"_s,
                                         u"F2=Peso"_s, u"G2=Quantidade"_s, u"H2=Peso"_s,
                                         u"I2=Quantidade"_s, u"J2=Peso"_s}));
            EXPECT_TRUE(got.contains(u"A3=102"_s)) << got.join(u' ').toStdString();
            EXPECT_TRUE(got.contains(u"B3=COSTELA"_s));
            EXPECT_TRUE(got.contains(u"B6=PERNIL"_s));
            EXPECT_TRUE(got.contains(u"C6=1234567"_s)); // a number, not its shown text
            EXPECT_TRUE(got.contains(u"G5=4"_s));       // PALETA sold
            EXPECT_TRUE(got.contains(u"I5=6"_s));       // PALETA available
            EXPECT_FALSE(got.filter(QRegularExpression(u"^[A-J]7="_s)).size());
        }
        // the command line writes the same workbook for the quota
        const auto session = quota::QuotaSession::open(db(), quota::QuotaKey{9001});
        ASSERT_TRUE(session);
        quota::exportProductGrid(*session, sheets::ExportFormat::Xlsx, file(u"dominio.xlsx"_s));
        EXPECT_EQ(cells(file(u"dominio.xlsx"_s)), cells(file(u"grade.xlsx"_s)));
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_P(QuotaExportTest, PeersReadTheSameValuesAndFormats)
{
    const QString script =
        u"import sys\n"
        "p = sys.argv[1]\n"
        "if p.endswith('.xlsx'):\n"
        "  import openpyxl\n"
        "  ws = openpyxl.load_workbook(p).worksheets[0]\n"
        "  rows = [[(c.value, c.number_format) for c in r] for r in ws.iter_rows()]\n"
        "else:\n"
        "  import xlrd\n"
        "  b = xlrd.open_workbook(p, formatting_info=True); s = b.sheet_by_index(0)\n"
        "  f = lambda r, c: b.format_map[b.xf_list[s.cell_xf_index(r, c)].format_key].format_str\n"
        "  rows = [[(s.cell(r, c).value, f(r, c)) for c in range(s.ncols)] for r in "
        "range(s.nrows)]\n"
        "print(len(rows))\n"
        "print(rows[1][2][0], rows[1][9][0])\n"
        "print(rows[5][1][0], float(rows[5][2][0]), rows[5][2][1], rows[5][3][1])\n"_s;
    for (const QString &out : peerReadings(u"peer"_s, script))
        EXPECT_EQ(out, u"6\nQuantidade Peso\nPERNIL 1234567.0 ###,###,##0 ###,###,##0.000\n"_s);
}

// Both formats look alike to another program: each band's title merged over its columns, the
// same column widths and font; titles in the user's language, from the screen and from cota.
TEST_P(QuotaExportTest, BothFormatsLookAlikeInTheUsersLanguage)
{
    const QString script =
        u"import sys\n"
        "p = sys.argv[1]\n"
        "if p.endswith('.xlsx'):\n"
        "  import openpyxl\n"
        "  b = openpyxl.load_workbook(p); ws = b.worksheets[0]\n"
        "  merged = sorted(str(r) for r in ws.merged_cells.ranges)\n"
        "  widths = [round(ws.column_dimensions[c].width, 2) for c in 'ABCDEFGHIJ']\n"
        "  font = (ws['B3'].font.name, ws['B3'].font.sz)\n"
        "else:\n"
        "  import xlrd\n"
        "  from openpyxl.utils import get_column_letter as L\n"
        "  b = xlrd.open_workbook(p, formatting_info=True); s = b.sheet_by_index(0)\n"
        "  merged = sorted('%s%d:%s%d' % (L(c0 + 1), r0 + 1, L(c1), r1) "
        "for r0, r1, c0, c1 in s.merged_cells)\n"
        "  widths = [round(s.colinfo_map[c].width / 256, 2) for c in range(10)]\n"
        "  f = b.font_list[b.xf_list[s.cell_xf_index(2, 1)].font_index]\n"
        "  font = (f.name, f.height / 20)\n"
        "print(merged)\n"
        "print(widths)\n"
        "print(font[0], float(font[1]))\n"_s;
    const QStringList outs = peerReadings(u"aspecto"_s, script);
    ASSERT_EQ(outs.size(), 2);
    EXPECT_TRUE(outs[0].startsWith(u"['C1:D1', 'E1:F1', 'G1:H1', 'I1:J1']\n"_s))
        << outs[0].toStdString();
    EXPECT_TRUE(outs[0].endsWith(u"Calibri 11.0\n"_s)) << outs[0].toStdString();
    EXPECT_EQ(outs[1], outs[0]);

    // the command line writes the titles in the language asked for
    QProcess cota;
    cota.start(QStringLiteral(COTA_BINARY),
               {u"export"_s, GetParam() == db::Backend::SQLite ? u"--sqlite"_s : u"--postgres"_s,
                erp->location(), u"--quota"_s, u"9001"_s, u"--language"_s, u"3"_s,
                file(u"english.xlsx"_s)});
    ASSERT_TRUE(cota.waitForFinished(60000));
    ASSERT_EQ(cota.exitCode(), 0) << cota.readAllStandardError().toStdString();
    const QStringList english = cells(file(u"english.xlsx"_s));
    EXPECT_EQ(english.mid(0, 6),
              (QStringList{u"C1=Stock Quota"_s, u"E1=Campaign"_s, u"G1=Sold"_s, u"I1=Available"_s,
                           u"A2=Product"_s, u"B2=Description"_s}));
}

TEST_P(QuotaExportTest, FilesTheUserChoseAgainst)
{
    // Known contents let the test tell a file left alone from one rewritten.
    QFile old(file(u"existente.xlsx"_s));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("conteudo antigo");
    old.close();
    // A plain file named like a folder, so that no file can be created beneath it.
    QFile notAFolder(file(u"arquivo"_s));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    // An empty error means the dialog texts must equal messages exactly. Otherwise messages is not
    // looked at, and there must be a single text that starts with error and contains the path.
    // Without an answer, no reply to a question is prepared.
    struct Case
    {
        const char *what;
        QString path;
        std::optional<services::Button> answer;
        QStringList messages;
        QString error; // start of the message naming the file, told as the planner's to correct
    };
    const std::vector<Case> cases = {
        {"no extension", file(u"grade"_s), {}, {}, Unsupported},
        {"another extension", file(u"grade.csv"_s), {}, {}, Unsupported},
        {"cancelled", QString(), {}, {}, {}},
        {"existing file kept", file(u"existente.xlsx"_s), services::Button::No, {Replace}, {}},
        {"missing folder",
         file(u"faltando/grade.xlsx"_s),
         {},
         {},
         u"Não foi possível exportar o grid para o arquivo "_s + file(u"faltando/grade.xlsx"_s)},
        {"a file where the folder should be",
         file(u"arquivo/grade.xls"_s),
         {},
         {},
         u"Não foi possível exportar o grid para o arquivo "_s + file(u"arquivo/grade.xls"_s)},
    };
    edit([&](Detail &d) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            // Cleared for each case, so that texts from the case before are not counted in this
            // one.
            dialogs.clear();
            errors.clear();
            if (c.answer)
                dialogs.answer(*c.answer);
            exportTo(d, c.path);
            EXPECT_TRUE(errors.isEmpty())
                << "no database error: " << errors.join(u'\n').toStdString();
            if (c.error.isEmpty()) {
                EXPECT_EQ(dialogs.texts(), c.messages);
            } else {
                ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(u'\n').toStdString();
                EXPECT_TRUE(dialogs.texts()[0].startsWith(c.error))
                    << dialogs.texts()[0].toStdString();
                EXPECT_TRUE(dialogs.texts()[0].contains(c.path)) << "the file is named";
            }
        }
        // nothing was written beside the files that were there
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{u"arquivo"_s, u"existente.xlsx"_s}));
        // Reached after every refused case, so it covers the answer No as well as the failed
        // paths. The file is closed again before the export below replaces it.
        QFile kept(file(u"existente.xlsx"_s));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "conteudo antigo");
        kept.close();

        // answered Sim, the file is replaced by the export
        dialogs.clear();
        dialogs.answer(services::Button::Yes);
        exportTo(d, file(u"existente.xlsx"_s));
        // The order matters: the question comes before the file is replaced, and the completion
        // message after it.
        EXPECT_EQ(dialogs.texts(), (QStringList{Replace, Done}));
        EXPECT_TRUE(cells(file(u"existente.xlsx"_s)).contains(u"B6=PERNIL"_s));
    });
    errors.clear();
}

TEST_P(QuotaExportTest, AnEmptyGridExportsNothing)
{
    // Done before edit, so the detail screen already opens with an empty grid although the quota
    // still has its two product rows.
    db().execute(u"UPDATE VARGO_MAT.MATERIAL SET SITUACAO = 'X'"_s); // no quota product left
    edit([&](Detail &d) {
        EXPECT_EQ(d.produtos->grdProdutos->dataSet()->recordCount(), 0);
        // Clicked directly instead of through exportTo, because no file question is expected and a
        // prepared path would be left unused.
        QTest::mouseClick(d.btnExportar, Qt::LeftButton);
        EXPECT_TRUE(dialogs.fileTitles().isEmpty());
        EXPECT_TRUE(dialogs.texts().isEmpty());
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Exportar, then Importar of the same file: nothing changes, in every mode. In the split modes
// the arrow of Exportar offers the quota's regions (sectors) in the import's own layout, which
// import back as they are; the product grid is refused there, saying what to import instead.
TEST_P(QuotaExportTest, WhatExportarWritesImportarReadsBack)
{
    using Preview = quota::TF_CotaEstoqueComercialPreviaImportacao;
    const auto stored = [&] {
        return test::storedProducts(db(), 9001) + test::storedDistribution(db(), u"REGIAO"_s) +
               test::storedDistribution(db(), u"SETOR"_s);
    };
    const quota::QuotaRef ref{quota::QuotaKey{9001}, quota::CompanyKey{1}, Today};
    for (const QString &m : {u"P"_s, u"R"_s, u"S"_s}) {
        SCOPED_TRACE(m.toStdString());
        mode(m);
        quota::QuotaStore store(db());
        if (m == u"R"_s) {
            store.Q_AtualizaRegiao(ref, quota::ProductKey{101}, quota::AreaKey{11}, 7);
            store.Q_AtualizaRegiao(ref, quota::ProductKey{103}, quota::AreaKey{21}, 3);
            store.Q_AtualizaCotaVaziaRegiao(ref);
        } else if (m == u"S"_s) {
            store.Q_AtualizaSetor(ref, quota::ProductKey{101}, quota::AreaKey{1}, 7);
            store.Q_AtualizaSetor(ref, quota::ProductKey{103}, quota::AreaKey{2}, 3);
            store.Q_AtualizaCotaVaziaSetor(ref);
        }
        store.Q_AtualizaCotaVazia(ref);
        const QStringList before = stored();
        const QString grid = file(u"grade_"_s + m + u".xlsx"_s);
        const QString split = file(u"divisao_"_s + m + u".xls"_s);
        dialogs.clear();
        // Importar of the file, its preview showing nothing to write or skip, applied
        const auto importUnchanged = [&](Detail &d, const QString &path) {
            dialogs.chooseFile(path);
            dialogs.answer(services::Button::Yes);
            onModalClosedByBody<Preview>([](Preview &p) {
                EXPECT_EQ(p.lblResumo->text(), u"Cotas que a importação grava: 0. Linhas da "
                                               "planilha ignoradas: 0."_s);
                QTest::mouseClick(p.btnAplicar, Qt::LeftButton);
            });
            QTest::mouseClick(d.btnImportar, Qt::LeftButton);
        };
        edit([&](Detail &d) {
            exportTo(d, grid);
            auto *arrow = d.btnExportar->menu();
            if (m == u"P"_s) {
                EXPECT_EQ(arrow, nullptr);
                importUnchanged(d, grid);
                return;
            }
            ASSERT_NE(arrow, nullptr);
            EXPECT_EQ(d.btnExportar->popupMode(), QToolButton::MenuButtonPopup);
            EXPECT_EQ(d.ExportarDistribuicao1->text(),
                      m == u"R"_s ? u"Cotas por região (planilha de importação)"_s
                                  : u"Cotas por setor (planilha de importação)"_s);
            dialogs.chooseFile(split);
            d.ExportarDistribuicao1->trigger();
            EXPECT_EQ(dialogs.fileTitles().last(), u"Exportar as cotas da distribuição"_s);

            // the product grid is no split: refused, nothing written
            dialogs.chooseFile(grid);
            dialogs.answer(services::Button::Yes);
            QTest::mouseClick(d.btnImportar, Qt::LeftButton);
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors.first().contains(u"grade de produtos exportada"_s))
                << errors.first().toStdString();
            errors.clear();
            EXPECT_EQ(stored(), before);

            importUnchanged(d, split);
        });
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_EQ(stored(), before);
        if (m != u"P"_s) {
            EXPECT_TRUE(dialogs.texts().contains(Done));
        }
    }
}

// The quota changed after its preview was shown: the import writes nothing and says only that,
// with none of the notices that follow an import.
TEST_P(QuotaExportTest, AnOutdatedPreviewIsToldAlone)
{
    using Preview = quota::TF_CotaEstoqueComercialPreviaImportacao;
    mode(u"R"_s);
    const QString path = test::writeWorkbook(file(u"regioes.xlsx"_s),
                                             {{"Código", "Descrição", "Peso", 11, 21, "Total"},
                                              {},
                                              {},
                                              {101, "PALETA", 0, 1, 3, 4}, // 1 below the 4 sold
                                              {"Total"}});
    edit([&](Detail &d) {
        dialogs.chooseFile(path);
        dialogs.answer(services::Button::Yes);
        onModalClosedByBody<Preview>([&](Preview &p) {
            // meanwhile the region quota of PALETA in 21 is stored otherwise
            quota::QuotaStore(db()).Q_AtualizaRegiao(
                {quota::QuotaKey{9001}, quota::CompanyKey{1}, Today}, quota::ProductKey{101},
                quota::AreaKey{21}, 9);
            QTest::mouseClick(p.btnAplicar, Qt::LeftButton);
        });
        dialogs.clear();
        QTest::mouseClick(d.btnImportar, Qt::LeftButton);
        EXPECT_FALSE(d.btnVisualizar->isVisible());
    });
    // the existence question before the preview, then the refusal alone
    ASSERT_EQ(dialogs.texts().size(), 2) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.texts().first().startsWith(u"Existem produtos com Cota"_s));
    EXPECT_TRUE(dialogs.texts().last().startsWith(u"A cota foi alterada depois da "_s))
        << dialogs.texts().last().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The connection lost while the import is applied: said once, in the user's words; nothing of
// the import was stored and the grid shows the quota as it was; the connection is made again for
// the next step, which stores as it should.
TEST_P(QuotaExportTest, ALostConnectionIsToldOnceAndTheQuotaStaysAsItWas)
{
    using Preview = quota::TF_CotaEstoqueComercialPreviaImportacao;
    if (GetParam() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "only a server connection can be lost";
    const QString lost = u"A conexão com o banco de dados foi perdida. Nada do que estava sendo "
                         "feito foi gravado, e o que não foi gravado continua na tela. A conexão "
                         "é refeita assim que o servidor responder: tente de novo."_s;
    const QString path = test::writeWorkbook(
        file(u"produtos.xlsx"_s), {{"Código"}, {101, "PALETA", 7, 0}, {103, "PERNIL", 5, 0}});
    const QStringList before = test::storedProducts(db(), 9001);
    const auto other = erp->connect();
    const QStringList fields{u"CODIGO_PRODUTO"_s, u"QUANTIDADE"_s};
    edit([&](Detail &d) {
        const QStringList shownBefore = shown(d.produtos->grdProdutos, fields);
        dialogs.chooseFile(path);
        dialogs.answer(services::Button::Yes);
        onModalClosedByBody<Preview>([&](Preview &p) {
            const QString pid = db().scalar(u"SELECT pg_backend_pid()"_s).toString();
            other->db().execute(u"SELECT pg_terminate_backend(CAST(:p AS INTEGER))"_s,
                                {{u"p"_s, pid}});
            QTest::mouseClick(p.btnAplicar, Qt::LeftButton);
        });
        dialogs.clear();
        QTest::mouseClick(d.btnImportar, Qt::LeftButton);
        // the existence question before the preview, then the loss
        EXPECT_EQ(dialogs.texts().mid(1), QStringList{lost});
        EXPECT_EQ(shown(d.produtos->grdProdutos, fields), shownBefore);
        EXPECT_EQ(test::storedProducts(other->db(), 9001), before) << "nothing stored";

        // the next step finds the server again
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s,
                 u"12"_s);
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(dialogs.texts().mid(1), QStringList{lost}) << "told once";
    EXPECT_EQ(
        test::storedProducts(other->db(), 9001).filter(u"101|"_s).value(0).section(u'|', 0, 1),
        u"101|12"_s);
}

// The ERP database on a server of the test's own, which the test restarts under an open detail.
class ServerRestartTest : public QuotaExportTest
{
protected:
    std::unique_ptr<test::ErpDatabase> makeErp() override
    {
        cluster = std::make_unique<test::OwnPgCluster>();
        return std::make_unique<test::ErpDatabase>(cluster->conninfo());
    }
    void TearDown() override
    {
        QuotaExportTest::TearDown();
        erp.reset(); // its database is dropped while the server still runs
        cluster.reset();
    }

    std::unique_ptr<test::OwnPgCluster> cluster;
};

// The server restarts under the open detail, as an operator's shutdown does and as a crash does:
// Grava says once that the connection was lost and keeps the typed figure on the screen; the
// connection is made again, set up as the plug-in set it up, and the next Grava stores it.
TEST_P(ServerRestartTest, GravaStoresOnceTheServerIsBackWithoutRestartingTheProgram)
{
    const QString lost = u"A conexão com o banco de dados foi perdida. Nada do que estava sendo "
                         "feito foi gravado, e o que não foi gravado continua na tela. A conexão "
                         "é refeita assim que o servidor responder: tente de novo."_s;
    const auto paletaQuantity = [this] {
        const auto other = erp->connect();
        return test::storedProducts(other->db(), 9001)
            .filter(u"101|"_s)
            .value(0)
            .section(u'|', 1, 1);
    };
    int typed = 40;
    for (const QString &restart : {u"fast"_s, u"immediate"_s}) {
        SCOPED_TRACE(restart.toStdString());
        ++typed;
        edit([&](Detail &d) {
            const int paleta = rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s);
            typeCell(d.produtos->grdProdutos, paleta, u"QUANTIDADE"_s, QString::number(typed));
            cluster->restart(restart);
            dialogs.clear();
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), QStringList{lost});
            EXPECT_TRUE(d.isVisible()) << "the screen stays open";
            EXPECT_EQ(shown(d.produtos->grdProdutos, {u"QUANTIDADE"_s}).value(paleta),
                      QString::number(typed));
            EXPECT_NE(paletaQuantity(), QString::number(typed)) << "nothing stored";
            dialogs.clear();
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        });
        EXPECT_EQ(paletaQuantity(), QString::number(typed));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerRestartTest, testing::Values(db::Backend::PostgreSQL),
                         test::backendName);

// A row another planner holds past the lock wait: Grava says so once, in the user's words,
// asks nothing and keeps the screen open with the typed figure; once the row is free, Grava
// stores it.
TEST_P(QuotaExportTest, ALockIsToldOnceAndTheScreenStaysOpen)
{
    if (GetParam() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "an SQLite writer waits for the write lock of the whole database";
    const QString locked = u"Outro usuário está alterando a cota 9001, produto 101 PALETA e não o "
                           "liberou a tempo. O que não foi gravado continua na tela: aguarde e "
                           "tente de novo."_s;
    const auto other = erp->connect();
    db().execute(u"SET lock_timeout = '300ms'"_s);
    edit([&](Detail &d) {
        other->db().startTransaction();
        other->db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = QUANTIDADE"
                            " WHERE SEQUENCIAL_PRODUTO = 101"_s);
        const int paleta = rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s);
        typeCell(d.produtos->grdProdutos, paleta, u"QUANTIDADE"_s, u"33"_s);
        dialogs.clear();
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{locked});
        EXPECT_TRUE(d.isVisible()) << "the screen stays open";
        EXPECT_EQ(shown(d.produtos->grdProdutos, {u"QUANTIDADE"_s}).value(paleta), u"33"_s);
        other->db().rollback();
        dialogs.clear();
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    });
    db().execute(u"SET lock_timeout = 0"_s);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(test::storedProducts(db(), 9001).filter(u"101|"_s).value(0).section(u'|', 0, 1),
              u"101|33"_s);
}

// A quota another planner deleted: the list does not open it but says so; an open detail says
// so the first time it would store into it, then stores nothing more and closes without asking.
TEST_P(QuotaExportTest, AQuotaDeletedByAnotherPlannerIsToldDeleted)
{
    const QString gone = u"A cota 9001 foi excluída por outro usuário."_s;
    const auto remove = [this] {
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"
                     " WHERE ID_DISPONIBILIDADE_VENDA = 9001"_s);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_VENDA"
                     " WHERE ID_DISPONIBILIDADE_VENDA = 9001"_s);
    };
    edit([&](Detail &d) {
        remove();
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s,
                 u"77"_s);
        dialogs.clear();
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{gone});
        EXPECT_FALSE(d.B_Grava->isEnabled());
        EXPECT_FALSE(d.btnImportar->isEnabled());
        QTest::mouseClick(d.btnImportar, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{gone}) << "told once";
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(dialogs.texts(), QStringList{gone}) << "closed without the save question";
    EXPECT_TRUE(test::storedProducts(db(), 9001).isEmpty()) << "nothing stored";

    // the list still shows the quota it read before another planner deleted it
    db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (9001, :d, 1, NULL)"_s,
                 {{u"d"_s, Today}});
    openList();
    ASSERT_FALSE(HasFatalFailure());
    remove();
    dialogs.clear();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = true;
            window->reject();
        }
    });
    QTest::mouseClick(list->B_Altera, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(dialogs.texts(), QStringList{gone});
    EXPECT_FALSE(list->MainTable->locate(u"Código"_s, 9001)) << "the list was read again";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_P(QuotaExportTest, HistoryWindowShowsThePageOfTheMode)
{
    // changes of the product quota and of the region and sector quotas, logged by the database
    db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = 20 "
                 "WHERE ID_DISPONIBILIDADE_PRODUTO = 90101"_s);
    // The row belongs to 90103, the PERNIL product row, and starts at 4. The update to 6 that
    // follows is what the region page shows as 4|6.
    db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_REGIAO, "
                 "ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_REGIAO_VENDA, QUANTIDADE_INICIAL, "
                 "QUANTIDADE_REALOCADA, VENDIDO) VALUES (800, 90103, 11, 4, 0, 0)"_s);
    db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_REGIAO SET QUANTIDADE_INICIAL = 6"_s);
    // Asked of the database because the logged user is whoever the connection runs as, which can
    // differ between backends.
    const QString user = db().scalar(u"SELECT "_s + db().dialect().currentUser()).toString();
    // The caption is compared only for the region and sector page, so the product cases leave it
    // empty.
    struct Case
    {
        QString mode;
        bool productPage;
        QString caption;
        QStringList lines; // of the shown page, without date and user
    };
    const std::vector<Case> cases = {
        {u"P"_s, true, {}, {u"Linha: SUINOS"_s, u"  PALETA|10|20"_s, u"  PALETA|10|20"_s}},
        {u"R"_s,
         false,
         u"Região"_s,
         {u"Linha: BOVINOS"_s, u"  Produto: PERNIL"_s, u"    PORTO ALEGRE|4|6"_s}},
        {u"S"_s, false, u"Setor"_s, {}}, // titled also without rows
        {u"X"_s, true, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        mode(c.mode);
        edit([&](Detail &d) {
            bool shownWindow = false;
            // Set up before the click on btnHistorico for the same reason as in edit; shownWindow
            // then proves that the checks inside were made.
            onModal<History>([&](History &h) {
                shownWindow = true;
                EXPECT_EQ(h.windowTitle(), u"Histórico Alteração Cota Estoque Comercial"_s);
                // With the tabs hidden the user cannot switch pages, so the mode alone decides
                // which one is seen.
                EXPECT_FALSE(h.pgctrlGrids->tabBar()->isVisible());
                EXPECT_EQ(h.pgctrlGrids->currentWidget(),
                          c.productPage ? h.tbProdutos : h.tbRegiaoSetor);
                quota::GroupedGrid *grid =
                    c.productPage ? h.grdHistoricoProduto : h.grdHistoricoRegiao_e_Setor;
                EXPECT_EQ(grid->header()->defaultAlignment(), Qt::AlignCenter);
                // the grid's model answers views as a model must (a fault aborts the test)
                QAbstractItemModelTester tester(
                    grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
                if (!c.productPage) {
                    EXPECT_EQ(grid->columnCaption(u"DESCRICAO"_s), c.caption);
                }
                // the date and the user (who ran the statements) are checked apart
                QStringList lines;
                for (QString line : grid->shownLines()) {
                    QStringList cells = line.split(u'|');
                    // A record line splits into product, date, user, old and new quantity. Group
                    // lines hold no bar and give one part, so they pass unchanged. Removing two
                    // parts from position 1 leaves, for instance, PALETA|10|20.
                    if (cells.size() == 5) {
                        EXPECT_TRUE(
                            QDateTime::fromString(cells[1], u"dd/MM/yyyy hh:mm:ss"_s).isValid())
                            << cells[1].toStdString();
                        EXPECT_EQ(cells[2], user);
                        cells.remove(1, 2);
                        line = cells.join(u'|');
                    }
                    lines.append(line);
                }
                EXPECT_EQ(lines, c.lines);
                // Pictures are saved only when the variable names a folder. The file name carries
                // the mode but not the backend, so a later backend overwrites the pictures of an
                // earlier one.
                if (!qEnvironmentVariableIsEmpty("COTA_TEST_SNAPSHOTS"))
                    h.grab().save(qEnvironmentVariable("COTA_TEST_SNAPSHOTS") + u"/historico_"_s +
                                  c.mode + u".png"_s);
            });
            QTest::mouseClick(d.btnHistorico, Qt::LeftButton);
            EXPECT_TRUE(shownWindow);
        });
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The history window of a quota split per region lists the changes of the regions the user
// sees (11, not 12), and of every region to a user who sees them all.
TEST_P(QuotaExportTest, HistoryWindowShowsOnlyTheRegionsTheUserSees)
{
    mode(u"R"_s);
    for (const auto &[key, region] : {std::pair{800, 11}, std::pair{801, 12}})
        db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_REGIAO, "
                     "ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_REGIAO_VENDA, QUANTIDADE_INICIAL, "
                     "QUANTIDADE_REALOCADA, VENDIDO) VALUES (:k, 90101, :r, 4, 0, 0)"_s,
                     {{u"k"_s, key}, {u"r"_s, region}});
    db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_REGIAO SET QUANTIDADE_INICIAL = 6"_s);
    struct Case
    {
        int seesAll; // VISUALIZAR_PEDIDOS
        QStringList regions;
    };
    const Case cases[] = {{0, {u"PORTO ALEGRE|4|6"_s}},
                          {1, {u"CURITIBA|4|6"_s, u"PORTO ALEGRE|4|6"_s}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seesAll);
        db().execute(u"UPDATE VARGO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = :v"_s,
                     {{u"v"_s, c.seesAll}});
        const History h(nullptr, 9001, u"R"_s);
        // the member rows, "area|date|user|before|after", by area
        QStringList regions;
        for (const QString &line : h.grdHistoricoRegiao_e_Setor->shownLines()) {
            const QStringList cells = line.trimmed().split(u'|');
            if (cells.size() == 5)
                regions.append(cells[0] + u'|' + cells[3] + u'|' + cells[4]);
        }
        EXPECT_EQ(regions, c.regions);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The history's grouped grid over rows of its own: a group starts wherever a group value
// changes (a value met again after another starts a group of its own), group rows span the grid
// and come expanded, numbers and dates show as the history shows them, a field the rows lack
// shows empty, and loading again replaces every row.
TEST(GroupedGrid, GroupsFollowTheRowsAndALoadReplacesThem)
{
    // The fields are defined before the set is created and filled. The caller owns the result and
    // lends the grid a bare pointer. There is no USUARIO field, which is how the test gets a
    // column that its rows lack.
    const auto dataSet = [](std::vector<QList<QVariant>> rows) {
        auto ds = std::make_unique<db::DataSet>();
        ds->defineFields({{u"LINHA"_s, db::FieldType::Text},
                          {u"PRODUTO"_s, db::FieldType::Text},
                          {u"QUANTIDADE"_s, db::FieldType::Number},
                          {u"DATA"_s, db::FieldType::DateTime}});
        ds->createDataSet();
        ds->loadRows(std::move(rows));
        return ds;
    };
    const QDateTime when(QDate(2026, 12, 20), QTime(9, 30, 5));
    // The first two rows share both groups, and the third changes only the product. BOVINOS then
    // separates the SUINOS rows, so SUINOS has to appear twice. An empty date and an empty
    // quantity are among the values.
    const auto first = dataSet({
        {u"SUINOS"_s, u"PALETA"_s, 10.0, when},
        {u"SUINOS"_s, u"PALETA"_s, 2.5, QVariant()},
        {u"SUINOS"_s, u"PERNIL"_s, 1234567.0, when},
        {u"BOVINOS"_s, u"PALETA"_s, 0.125, when},
        {u"SUINOS"_s, u"LOMBO"_s, QVariant(), when},
    });
    quota::GroupedGrid grid;
    grid.setGroups({{u"LINHA"_s, u"Linha"_s}, {u"PRODUTO"_s, u"Produto"_s}});
    grid.setColumns(
        {{u"QUANTIDADE"_s, u"Quantidade"_s}, {u"DATA"_s, u"Data"_s}, {u"USUARIO"_s, u"Usuário"_s}});
    grid.load(first.get());
    // Attached after the first load and kept to the end, so it also watches the model while later
    // loads replace and empty its rows.
    QAbstractItemModelTester tester(grid.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Each group level indents by two spaces. In 2.5|| both the date, empty in the row, and the
    // user, absent from the set, come out blank.
    EXPECT_EQ(grid.shownLines(), QStringList({
                                     u"Linha: SUINOS"_s,
                                     u"  Produto: PALETA"_s,
                                     u"    10|20/12/2026 09:30:05|"_s,
                                     u"    2.5||"_s,
                                     u"  Produto: PERNIL"_s,
                                     u"    1234567|20/12/2026 09:30:05|"_s,
                                     u"Linha: BOVINOS"_s,
                                     u"  Produto: PALETA"_s,
                                     u"    0.125|20/12/2026 09:30:05|"_s,
                                     u"Linha: SUINOS"_s,
                                     u"  Produto: LOMBO"_s,
                                     u"    |20/12/2026 09:30:05|"_s,
                                 }));
    QAbstractItemModel *model = grid.model();
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), u"Usuário"_s);
    // These indexes belong to the first load and must not be used once the grid is loaded again.
    const QModelIndex suinos = model->index(0, 0);
    const QModelIndex paleta = model->index(0, 0, suinos);
    EXPECT_TRUE(grid.isFirstColumnSpanned(0, {}));
    EXPECT_TRUE(grid.isFirstColumnSpanned(0, suinos));
    // The children of the PALETA group are records, whose cells need their own columns and so must
    // not span.
    EXPECT_FALSE(grid.isFirstColumnSpanned(0, paleta));
    EXPECT_TRUE(grid.isExpanded(suinos));
    EXPECT_TRUE(grid.isExpanded(paleta));
    // Asked from the third column of the second record: a child must lead back to its group from
    // any column, not just the first.
    EXPECT_EQ(model->parent(model->index(1, 2, paleta)), paleta);
    EXPECT_EQ(model->parent(paleta), suinos);

    // The new caption has to appear at once, without another load.
    grid.setColumnCaption(u"USUARIO"_s, u"Quem"_s);
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), u"Quem"_s);
    const auto second = dataSet({{u"AVES"_s, u"COXA"_s, 7.0, QVariant()}});
    grid.load(second.get());
    EXPECT_EQ(grid.shownLines(),
              QStringList({u"Linha: AVES"_s, u"  Produto: COXA"_s, u"    7||"_s}));
    // Loading nothing is allowed and leaves the grid empty instead of keeping the AVES rows.
    grid.load(nullptr);
    EXPECT_TRUE(grid.shownLines().isEmpty());
    EXPECT_EQ(model->rowCount(), 0);
}

// Every TEST_P above runs once for each backend returned by test::backends(). The GroupedGrid test
// needs no database and runs just once.
INSTANTIATE_TEST_SUITE_P(Backends, QuotaExportTest, testing::ValuesIn(test::backends()),
                         test::backendName);
