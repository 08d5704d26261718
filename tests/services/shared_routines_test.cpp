/*
 * Checks the shared routines against a seeded database on each backend, and two helpers that need
 * no database. The fixture stores one company with a logo and one without, starts the library on
 * the same connection and selects company 1. EmpresaAtual and LogotipoEmpresa take no company
 * argument and follow that selection, so a test switches company with SetEmpresa. What the
 * routines write is read back with plain SQL through erp.
 */
#include "erp_fixture.h"
#include "test_support.h"

#include "db/dataset.h"
#include "db/error.h"
#include "services/data_module.h"
#include "services/shared_routines.h"
#include "shell/library.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

class RoutinesTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        // Width and height differ, so the later check for 4 by 3 would also notice swapped
        // dimensions.
        QImage logo(4, 3, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        logo.save(&buffer, "PNG");
        auto &db = erp->db();
        db.execute(
            u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (1, :n, :l)"_s,
            {{u"n"_s, u"Frigorífico São João ltda"_s}, {u"l"_s, png}});
        db.execute(
            u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'SEM LOGO')"_s);
        shell::library::startUp();
        shell::library::DBSync(db.connection().native());
        services::DataModule_Library->SetEmpresa(1);
    }
    void TearDown() override
    {
        shell::library::LibExit();
        shell::library::unload();
    }
    QStringList clauseRows()
    {
        const db::Result r =
            erp->db().execute(u"SELECT CHAVE, NUMERO, DATA, CARACTER FROM VARGO.CLAUSULA_IN"_s);
        QStringList out;
        for (const auto &row : r.rows) {
            QStringList cells;
            // Date-times are turned into ISO text so that backends compare alike, and a null
            // becomes an empty cell: key 10 with number 5.5 gives "10|5.5||".
            for (const QVariant &v : row)
                cells.append(v.typeId() == QMetaType::QDateTime
                                 ? v.toDateTime().toString(Qt::ISODate)
                                 : v.toString());
            out.append(cells.join(u'|'));
        }
        out.sort(); // backends place nulls differently
        return out;
    }

    std::unique_ptr<test::ErpDatabase> erp;
};

} // namespace

TEST_P(RoutinesTest, ServerClockSequencesAndCompany)
{
    const QDateTime server = services::DataHoraServidor();
    // Only rough agreement is asked, five minutes either way, because the server's clock need not
    // match the client's.
    EXPECT_LT(std::abs(server.secsTo(QDateTime::currentDateTime())), 5 * 60);
    const double first = services::ProximoSequencial(u"  VARGO_VEN.SQ_DISPONIBILIDADE_VENDA "_s);
    // Getting first + 1 shows that the padded name above and this bare one reach the same
    // sequence.
    EXPECT_EQ(services::ProximoSequencial(u"VARGO_VEN.SQ_DISPONIBILIDADE_VENDA"_s), first + 1);
    // The error quotes the name without its outer blanks. The second name carries SQL and must be
    // reported as just another missing sequence.
    for (const QString &bad : {u" VARGO_VEN.SQ_NADA "_s, u"x'); DROP TABLE T; --"_s}) {
        try {
            services::ProximoSequencial(bad);
            FAIL() << "no error for " << bad.toStdString();
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.message(), u"Sequence "_s + bad.trimmed() + u" não existe!"_s);
        }
    }
    EXPECT_EQ(services::EmpresaAtual(), QVariant(1));
}

TEST_P(RoutinesTest, CompanyNamesAndLogo)
{
    // Zero and negative numbers mean all companies, whereas an unknown number such as 99 gives an
    // empty string and no error.
    EXPECT_EQ(services::NomeEmpresa(0), u"<Todas>"_s);
    EXPECT_EQ(services::NomeEmpresa(-1), u"<Todas>"_s);
    EXPECT_EQ(services::NomeEmpresa(99), QString());
    EXPECT_EQ(services::NomeEmpresa(1), u"FRIGORíFICO SãO JOãO LTDA"_s)
        << "only a to z become capitals";

    const auto logo = services::LogotipoEmpresa();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(4, 3));
    services::DataModule_Library->SetEmpresa(2);
    EXPECT_FALSE(services::LogotipoEmpresa().has_value()) << "no logo: nothing";
    erp->db().execute(u"UPDATE VARGO_FIS.EMPRESA SET LOGOTIPO = :l WHERE CODIGO_EMPRESA = 2"_s,
                      {{u"l"_s, QByteArray("not a picture")}});
    EXPECT_FALSE(services::LogotipoEmpresa().has_value()) << "a broken picture is no error";
}

TEST_P(RoutinesTest, BuscaValorBindsTheKey)
{
    EXPECT_EQ(services::BuscaValor(u"VARGO_FIS.EMPRESA"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_EMPRESA"_s,
                                   {}, 2.0)
                  .toString(),
              u"SEM LOGO"_s);
    // The extra condition is combined with the key: company 2 exists, but 2 > 5 is false, so no
    // row is left and the result is an invalid QVariant.
    EXPECT_FALSE(services::BuscaValor(u"VARGO_FIS.EMPRESA"_s, u"RAZAO_SOCIAL"_s,
                                      u"CODIGO_EMPRESA"_s, u"CODIGO_EMPRESA > 5"_s, 2.0)
                     .isValid());
    // Pasted into the SQL, this value would make the condition true for every row and return a
    // name. Bound, it is only a text that no company has.
    EXPECT_FALSE(services::BuscaValor(u"VARGO_FIS.EMPRESA"_s, u"RAZAO_SOCIAL"_s, u"RAZAO_SOCIAL"_s,
                                      {}, u"x' OR '1'='1"_s)
                     .isValid())
        << "the key value is bound, never pasted";
}

TEST_P(RoutinesTest, ScratchListsTakeValuesByType)
{
    // The first argument is the list's key, stored in CHAVE. The value's type picks the column:
    // double and uchar go to NUMERO, text to CARACTER and date-times to DATA, with the others left
    // null.
    services::InsereClausulaIn(10, 5.5);
    services::InsereClausulaIn(10, QVariant::fromValue<uchar>(7));
    services::InsereClausulaIn(11, u"PALETA"_s);
    services::InsereClausulaIn(11, QDateTime(QDate(2026, 12, 15), QTime(8, 30)));
    // The exact type decides, not whether the value could be converted: qint64 and uint are
    // refused although both are numbers.
    for (const QVariant &bad :
         {QVariant(true), QVariant(qint64(1)), QVariant(), QVariant(uint(3))}) {
        try {
            services::InsereClausulaIn(10, bad);
            FAIL() << "accepted " << bad.typeName();
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.message(), u"Tipo de dado inválido!"_s);
        }
    }
    // Rows come in text order, not insertion order: after "11||" the digit 2 sorts before another
    // bar, so the date precedes PALETA.
    EXPECT_EQ(clauseRows(), (QStringList{u"10|5.5||"_s, u"10|7||"_s, u"11||2026-12-15T08:30:00|"_s,
                                         u"11|||PALETA"_s}));
    // Clearing takes away the rows of key 10 only; list 11 must stay intact.
    services::LimpaClausulaIn(10);
    EXPECT_EQ(clauseRows(), (QStringList{u"11||2026-12-15T08:30:00|"_s, u"11|||PALETA"_s}));
}

INSTANTIATE_TEST_SUITE_P(Backends, RoutinesTest, testing::ValuesIn(test::backends()),
                         test::backendName);

TEST(RegistroAlterado, ComparesTheRecordWithItsLoadedValues)
{
    db::DataSet ds;
    EXPECT_FALSE(services::RegistroAlterado(nullptr));
    EXPECT_FALSE(services::RegistroAlterado(&ds)) << "not open";
    ds.defineFields({{u"A"_s, db::FieldType::Number}, {u"B"_s, db::FieldType::Text}});
    ds.createDataSet();
    EXPECT_FALSE(services::RegistroAlterado(&ds)) << "no current record";
    ds.loadRows({{1, u"x"_s}});
    EXPECT_FALSE(services::RegistroAlterado(&ds));
    ds.edit();
    ds.setValue(u"B"_s, u"y"_s);
    EXPECT_TRUE(services::RegistroAlterado(&ds));
    ds.setValue(u"B"_s, u"x"_s);
    EXPECT_FALSE(services::RegistroAlterado(&ds)) << "changed and changed back";
    ds.cancel();
    ds.append();
    EXPECT_FALSE(services::RegistroAlterado(&ds)) << "a new record with only nulls";
    // A new record is compared with nulls, and zero is a value, so setting it counts as a change.
    ds.setValue(u"A"_s, 0);
    EXPECT_TRUE(services::RegistroAlterado(&ds));
}

TEST(IIf, ChoosesByTheCondition)
{
    EXPECT_EQ(services::IIf(true, 1, 2), QVariant(1));
    // An integer condition works as well, with 0 taken as false.
    EXPECT_EQ(services::IIf(0, 1, 2), QVariant(2));
}
