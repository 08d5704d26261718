#include "test_support.h"

#include "services/dialogs.h"
#include "services/language.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

// Shows a real message box and reads its caption and buttons before pressing the first one.
std::pair<QString, QStringList> showBox(services::MessageKind kind,
                                        const QList<services::Button> &buttons)
{
    std::pair<QString, QStringList> seen;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.first = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            seen.second.append(b->text());
        box->buttons().first()->click();
    });
    services::QtDialogs().message(kind, u"texto"_s, buttons);
    return seen;
}

} // namespace

TEST(Dialogs, CaptionsAndButtonsFollowTheLanguage)
{
    using K = services::MessageKind;
    using B = services::Button;
    services::LanguageDispatcher dispatcher;
    struct Case
    {
        int language;
        K kind;
        QString caption;
        QStringList buttons;
    };
    const std::vector<Case> cases = {
        {1, K::Confirmation, u"Confirmação"_s, {u"&Sim"_s, u"&Não"_s}},
        {1, K::Warning, u"Advertência"_s, {u"OK"_s}},
        {2, K::Information, u"Información"_s, {u"OK"_s}},
        {2, K::Confirmation, u"Confirmación"_s, {u"&Si"_s, u"&No"_s}},
        {2, K::Warning, u"Advertencia"_s, {u"OK"_s}},
        {3, K::Error, u"Error"_s, {u"OK"_s}},
        {3, K::Warning, u"Warning"_s, {u"OK"_s}},
        {3, K::Confirmation, u"Confirm"_s, {u"&Yes"_s, u"&No"_s}},
    };
    for (const auto &c : cases) {
        dispatcher.setActiveLanguage(c.language);
        const QList<B> buttons = c.buttons.size() == 2 ? QList<B>{B::Yes, B::No} : QList<B>{B::Ok};
        const auto [caption, texts] = showBox(c.kind, buttons);
        EXPECT_EQ(caption, c.caption) << c.language;
        QStringList sorted = texts;
        sorted.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(sorted, expected) << c.language;
    }
    dispatcher.setActiveLanguage(1);
}

TEST(Dialogs, ScriptedServiceRecordsAndAnswers)
{
    services::ScriptedDialogs scripted;
    EXPECT_EQ(&services::dialogs(), &scripted);
    scripted.answer(services::Button::No);
    EXPECT_FALSE(services::dialogs().confirm(u"Deseja excluir?"_s));
    services::dialogs().warning(u"Cuidado"_s);
    EXPECT_EQ(scripted.texts(), (QStringList{u"Deseja excluir?"_s, u"Cuidado"_s}));
    EXPECT_THROW(services::dialogs().confirm(u"sem resposta"_s), std::logic_error);
    scripted.chooseFile(QString());
    EXPECT_EQ(services::dialogs().saveFileName(u"Exportar dados do grid"_s, u"X|*.X"_s), QString());
}

TEST(Dialogs, FiltersInQtNotation)
{
    EXPECT_EQ(
        services::QtDialogs::qtFilter(u"Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"_s),
        u"Excel XLSX (*.XLSX *.xlsx);;Excel XLS (*.XLS *.xls)"_s);
}

// On the offscreen platform no one can answer: without a service of its own the library's
// messages go to standard error and end the process with status 1, never waiting on a window.
TEST(Dialogs, HeadlessMessagesGoToStandardErrorAndEndTheRun)
{
    ASSERT_EQ(QGuiApplication::platformName(), u"offscreen"_s);
    EXPECT_TRUE(services::dialogs().headless());
    {
        services::ScriptedDialogs scripted;
        EXPECT_FALSE(services::dialogs().headless()) << "an installed service answers";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using K = services::MessageKind;
    using B = services::Button;
    EXPECT_EXIT(services::dialogs().error(u"Banco de dados danificado."_s),
                testing::ExitedWithCode(1), "Erro: Banco de dados danificado.");
    EXPECT_EXIT(services::dialogs().message(K::Confirmation, u"Deseja gravar?"_s, {B::Yes, B::No}),
                testing::ExitedWithCode(1), "Confirmação: Deseja gravar\\?");
    EXPECT_EXIT(services::dialogs().chooseRows(u"Substituir?"_s, {u"Produto"_s, u"Cota"_s},
                                               {{u"PALETA"_s, u"40"_s}}, u"Substituir"_s),
                testing::ExitedWithCode(1), "Substituir\\?\nProduto \\| Cota\nPALETA \\| 40");
}
