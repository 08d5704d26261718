#include "erp_fixture.h"
#include "test_support.h"

#include "db/error.h"
#include "services/data_module.h"
#include "services/dialogs.h"
#include "services/error_form.h"
#include "shell/library.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

class ErrorFormTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        shell::library::startUp();
        shell::library::DBSync(erp->db().connection().native());
    }
    void TearDown() override
    {
        shell::library::LibExit();
        shell::library::unload();
    }
    // Runs Translate and closes the form as a user would; returns what the memo showed.
    QString translate(const QString &message, bool *shown)
    {
        QString memo;
        *shown = false;
        QTimer::singleShot(0, [&] {
            *shown = services::F_Erro->isVisible();
            memo = services::F_Erro->Memo1->toPlainText();
            services::F_Erro->SpeedButton1->click();
        });
        services::F_Erro->Translate(nullptr, message);
        return memo;
    }

    std::unique_ptr<test::ErpDatabase> erp;
    services::ScriptedDialogs dialogs;
};

} // namespace

TEST_P(ErrorFormTest, ShowsTheDatabasesTextAndCopiesTheTechnicalOne)
{
    const QString raw = u"duplicate key value violates unique constraint \"pk_x\""_s;
    const QString readable =
        erp->db()
            .scalar(u"SELECT "_s + erp->expr(u"vargo.pkg_erro.mensagem_erro"_s, {u":m"_s}),
                    {{u"m"_s, raw}})
            .toString();
    ASSERT_FALSE(readable.isEmpty());
    bool shown = false;
    EXPECT_EQ(translate(raw, &shown), readable);
    EXPECT_TRUE(shown);
    EXPECT_EQ(services::F_Erro->sMensagemTecnica, raw);

    services::F_Erro->Memo1->setPlainText(u"Linha um\nLinha dois"_s);
    services::F_Erro->Copiarinformaestcnicas1->trigger();
    EXPECT_EQ(
        dialogs.clipboardText(),
        u"****** Mensagem Exibida ******\nLinha um\nLinha dois\n\n\n****** Mensagem Técnica ******\n"_s +
            raw + u'\n');
}

TEST_P(ErrorFormTest, ErrorsEscapingEventsReachTheForm)
{
    bool shown = false;
    QString memo;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            shown = services::F_Erro->isVisible();
            memo = services::F_Erro->Memo1->toPlainText();
            services::F_Erro->SpeedButton1->click();
        });
        throw db::DbError(u"falha qualquer"_s);
    });
    QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(memo.contains(u"falha qualquer"_s)) << memo.toStdString();
    EXPECT_EQ(services::F_Erro->sMensagemTecnica, u"falha qualquer"_s);

    shown = false;
    QTimer::singleShot(0, [] { throw db::AbortSilently(); });
    QTimer::singleShot(20, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    EXPECT_FALSE(shown) << "a silent abort shows nothing";
}

TEST_P(ErrorFormTest, FollowsTheActiveLanguage)
{
    auto *dispatcher = services::DataModule_Library->siLangDispatcher_Main;
    const std::vector<std::tuple<int, QString, QString>> cases = {
        {3, u"Message"_s, u"Copy technical information"_s},
        {2, u"Mensaje"_s, u"Copiar informaciones técnicas"_s},
        {1, u"Mensagem"_s, u"Copiar informações técnicas"_s},
    };
    for (const auto &[language, caption, copy] : cases) {
        dispatcher->setActiveLanguage(language);
        EXPECT_EQ(services::F_Erro->windowTitle(), caption);
        EXPECT_EQ(services::F_Erro->Copiarinformaestcnicas1->text(), copy);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ErrorFormTest, testing::ValuesIn(test::backends()),
                         test::backendName);
