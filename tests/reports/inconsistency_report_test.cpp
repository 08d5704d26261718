/*
 * Runs the window of accounting inconsistencies and its printed report against a real test
 * database, once for each backend. The fixture starts the shared library on the database's
 * connection and stores three rows. A form built afterwards already holds those rows, its total
 * and its heading texts, so the company and any extra or deleted rows must be in place before the
 * form is constructed. Printing goes through scripted dialogs that supply the target file, and the
 * resulting PDF is read back as text and page counts.
 */
#include "erp_fixture.h"
#include "scripted_dialogs.h"
#include "test_support.h"

#include "db/query.h"
#include "printing/report_engine.h"
#include "reports/inconsistency_report.h"
#include "services/dialogs.h"
#include "services/shared_routines.h"
#include "shell/library.h"
#include "widgets/data_grid.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace cota;
using namespace cota::test;
using namespace Qt::Literals::StringLiterals;
using reports::TF_ProcessarContabilizacaoInconsistencia;

namespace {

// "termo0001 termo0002 ..." up to the given word: 3,999 characters for 400 words.
QString words(int count)
{
    QStringList out;
    // The number is padded to four digits so that every word is nine characters long and none is
    // the start of another: unpadded, a search for termo1 would also find termo10.
    for (int i = 1; i <= count; ++i)
        out << u"termo%1"_s.arg(i, 4, 10, QChar(u'0'));
    return out.join(u' ');
}

class InconsistencyReport : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        // The database comes first because the library is then handed its native connection, and
        // the company set below belongs to that session.
        erp = std::make_unique<ErpDatabase>(GetParam());
        shell::library::startUp();
        shell::library::DBSync(erp->db().connection().native());
        erp->db().execute(u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL)"
                          " VALUES (1, 'Frigorifico Sul')"_s);
        setCompany(1);
        // three inconsistencies; the last one's text is longer than a page
        erp->db().execute(
            u"INSERT INTO VARGO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE,"
            " ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES"
            " (1, '2026-03-11', 7, 'NF-e SAÍDA', '100119', 'Lançamento sem equilíbrio: débito 10,"
            " crédito 12'),"
            " (1, '2026-03-12', 12, 'DUPLICATA', '100204', :longo),"
            " (1, '2026-03-11', 3, 'BAIXA DE TÍTULO', '100051', 'Conta contábil inativa')"_s,
            {{u"longo"_s, words(400)}});
    }
    // Runs before the fixture's members are destroyed, so the library lets go of the connection
    // while the database object still exists.
    void TearDown() override
    {
        shell::library::LibExit();
        shell::library::unload();
    }
    // Sets the session's company through the package routine, with the call text built for the
    // backend in use. A later call replaces the company chosen in SetUp; 0 makes the form show
    // <Todas>.
    void setCompany(double company)
    {
        erp->db().execute(erp->call(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u":e"_s}),
                          {{u"e"_s, company}});
    }

    std::unique_ptr<ErpDatabase> erp;
    test::ScriptedDialogs dialogs;
    // A fresh directory for each test, removed with its files at the end; the cancelled print
    // relies on it starting empty.
    QTemporaryDir dir;
};

} // namespace

TEST_P(InconsistencyReport, WindowListsTheRowsWithTheirTotal)
{
    TF_ProcessarContabilizacaoInconsistencia form;
    EXPECT_EQ(form.windowTitle(), u"Inconsistências Contábeis"_s);
    QStringList captions;
    for (int c = 0; c < form.cxGrid1->columnCount(); ++c)
        captions << form.cxGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, QStringList({u"Empresa"_s, u"Data"_s, u"Chave"_s, u"Espécie"_s,
                                     u"Documento"_s, u"Descrição"_s}));
    EXPECT_TRUE(form.cxGrid1->isReadOnly());
    QStringList rows;
    const QAbstractItemModel *model = form.cxGrid1->model();
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 1).data().toString() + u'|' + model->index(r, 3).data().toString() +
                    u'|' + model->index(r, 4).data().toString();
    // The rows were inserted with keys 7, 12 and 3 and must come out as 3, 7, 12. Sorting by kind
    // alone would put DUPLICATA before NF-e SAÍDA.
    EXPECT_EQ(rows,
              QStringList({u"11/03/2026|BAIXA DE TÍTULO|100051"_s,
                           u"11/03/2026|NF-e SAÍDA|100119"_s, u"12/03/2026|DUPLICATA|100204"_s}))
        << "ordered by date, then kind";
    // Each word with its space takes 10 characters, so the cut falls after termo0025 and keeps the
    // space behind it.
    EXPECT_EQ(model->index(2, 5).data().toString(), words(400).left(250))
        << "the grid shows the first 250 characters";
    EXPECT_EQ(form.lblTotal->text(), u"Total:3"_s);

    const QString today = services::DataHoraServidor().date().toString(u"dd/MM/yyyy"_s);
    EXPECT_EQ(form.sEmpresaContabil, u"FRIGORIFICO SUL"_s);
    // Both ends of the period are the server's current day, yet the March rows are listed whatever
    // that day is: the period is heading text here, not a filter.
    EXPECT_EQ(form.sPeriodoContabil, today + u" a "_s + today);
}

TEST_P(InconsistencyReport, PrintsEveryRowAndTheWholeTextAcrossPages)
{
    // short rows before the long text, so that it starts well down the first page
    for (int i = 0; i < 30; ++i) {
        // NF-e ENTRADA on 11/03 sorts before the long DUPLICATA row of 12/03, which therefore
        // stays last, after 32 short rows.
        erp->db().execute(
            u"INSERT INTO VARGO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE,"
            " ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (1, '2026-03-11', :k, 'NF-e ENTRADA',"
            " :d, 'Histórico padrão ausente')"_s,
            {{u"k"_s, 100 + i}, {u"d"_s, QString::number(200000 + i)}});
    }
    TF_ProcessarContabilizacaoInconsistencia form;
    EXPECT_EQ(form.lblTotal->text(), u"Total:33"_s);
    const QString file = dir.filePath(u"inconsistencias.pdf"_s);
    // The answer has to be scripted before the click, because the print dialog is consumed during
    // it.
    dialogs.printTo(file);
    form.B_Imprime->click();
    ASSERT_TRUE(QFileInfo::exists(file)) << qPrintable(dialogs.texts().join(u'\n'));

    const PdfFile pdf = readPdf(file);
    EXPECT_GE(pdf.pages, 2) << "the long text goes on on the next page";
    EXPECT_FALSE(pdf.landscape());
    // A4 upright is 210 mm wide, which is 595.3 points.
    EXPECT_NEAR(pdf.width, 595, 1);
    // A form feed separates the pages in the extracted text; skipping empty parts drops the piece
    // after a closing one, so the count can match the PDF's.
    const QStringList pages = pdf.text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), pdf.pages);
    const QString today = services::DataHoraServidor().date().toString(u"dd/MM/yyyy"_s);
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(u"Relação Inconsistências Contabilização"_s)) << p;
        EXPECT_TRUE(pages[p].contains(u"Empresa:"_s));
        EXPECT_TRUE(pages[p].contains(u"FRIGORIFICO SUL"_s));
        EXPECT_TRUE(pages[p].contains(u"Período:"_s));
        EXPECT_TRUE(pages[p].contains(today + u" a "_s + today));
        EXPECT_TRUE(pages[p].contains(QRegularExpression(
            u"Empresa\\s+Data\\s+Chave\\s+Espécie\\s+Documento\\s+Descrição"_s)));
        EXPECT_TRUE(pages[p].contains(u"Vargo - Sistemas Corporativos - RB"_s));
        // Anchoring at the line's end keeps page 1 from being satisfied by a number such as 12.
        EXPECT_TRUE(pages[p].contains(QRegularExpression(u"Pag\\.:\\s+%1\\s*$"_s.arg(p + 1),
                                                         QRegularExpression::MultilineOption)))
            << qPrintable(pages[p]);
    }
    EXPECT_TRUE(
        pdf.text.contains(QRegularExpression(u"1\\s+12/03/2026\\s+12\\s+DUPLICATA\\s+100204"_s)));
    EXPECT_TRUE(pdf.text.contains(u"Conta contábil inativa"_s));
    // A row lost or repeated at a page break would change this count.
    EXPECT_EQ(pdf.text.count(u"Histórico padrão ausente"_s), 30);
    if (const QString keep = qEnvironmentVariable("COTA_SCREENSHOTS"); !keep.isEmpty())
        QFile::copy(file, keep + u"/inconsistencias.pdf"_s);
    EXPECT_TRUE(pdf.text.contains(u"BAIXA DE TÍTULO"_s));
    // the whole text, not the 250 characters of the grid, every word once and in order
    qsizetype at = 0;
    // Each search starts behind the previous find, so a word out of order is not found. The
    // assertion must stop the loop there: going on from -1 would restart the search near the
    // beginning of the text.
    for (int i = 1; i <= 400; ++i) {
        const QString word = u"termo%1"_s.arg(i, 4, 10, QChar(u'0'));
        const qsizetype found = pdf.text.indexOf(word, at);
        ASSERT_GE(found, 0) << qPrintable(word);
        at = found + word.size();
    }
    EXPECT_TRUE(pages.last().contains(u"termo0400"_s));
    EXPECT_FALSE(pages.first().contains(u"termo0400"_s));

    // the printer chosen stays: a second print asks again and prints again
    const QString again = dir.filePath(u"de-novo.pdf"_s);
    dialogs.printTo(again);
    form.B_Imprime->click();
    EXPECT_EQ(readPdf(again).pages, pdf.pages);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(InconsistencyReport, AllCompaniesAndPrintingThatFailsOrIsCancelled)
{
    setCompany(0);
    TF_ProcessarContabilizacaoInconsistencia form;
    EXPECT_EQ(form.sEmpresaContabil, u"<Todas>"_s);

    // An empty file name plays the user closing the print dialog: no message and no file.
    dialogs.printTo(QString()); // cancelled
    form.B_Imprime->click();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    dialogs.printTo(u"/nonexistent-folder/inconsistencias.pdf"_s);
    form.B_Imprime->click();
    // Exactly one message also shows that the cancelled print before it left none. The same form
    // must still print after the failure.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().kind, services::MessageKind::Error);

    const QString file = dir.filePath(u"todas.pdf"_s);
    dialogs.printTo(file);
    form.B_Imprime->click();
    EXPECT_TRUE(readPdf(file).text.contains(QRegularExpression(u"Empresa:\\s+<Todas>"_s)));
}

TEST_P(InconsistencyReport, EmptyTableStillPrintsItsHeaderAndFooter)
{
    // Deleted before the form is built, so the form loads no rows at all; the report must still
    // produce one full page frame.
    erp->db().execute(u"DELETE FROM VARGO_FIS.INCONSISTENCIA_CONTABILIZACAO"_s);
    TF_ProcessarContabilizacaoInconsistencia form;
    EXPECT_EQ(form.lblTotal->text(), u"Total:0"_s);
    const QString file = dir.filePath(u"vazio.pdf"_s);
    dialogs.printTo(file);
    form.B_Imprime->click();
    const PdfFile pdf = readPdf(file);
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.text.contains(u"Relação Inconsistências Contabilização"_s));
    EXPECT_TRUE(pdf.text.contains(u"Pag.:"_s));
}

INSTANTIATE_TEST_SUITE_P(Backends, InconsistencyReport, testing::ValuesIn(backends()), backendName);
