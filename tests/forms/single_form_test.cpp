/*
 * Drives the base screens with simulated keys and checks their default look, how Enter and Esc
 * behave, where the focus goes when a window closes, and how a disabled button is drawn. A small
 * derived screen supplies the controls and counts calls of the exit handler. Focus tests first
 * show and activate the window and let pending events run, since key handling depends on which
 * widget holds the focus.
 */
#include "test_support.h"

#include "db/dataset.h"
#include "forms/global_form.h"
#include "forms/single_form.h"
#include "widgets/data_grid.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

// A single screen with two edits, a grid and a multi-line text, counting its exits.
class TF_Teste : public forms::TF_Single_Form5
{
public:
    TF_Teste()
    {
        // The form is the parent of these widgets and deletes them, so the plain pointers are not
        // owners.
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        grid = new widgets::DataGrid(this);
        memo = new QPlainTextEdit(this);
        body()->addWidget(first);
        body()->addWidget(second);
        body()->addWidget(grid);
        body()->addWidget(memo);
        data.defineFields({{u"A"_s, db::FieldType::Text},
                           {u"B"_s, db::FieldType::Text},
                           {u"C"_s, db::FieldType::Text}});
        data.createDataSet();
        // Two rows of three columns are the least that lets the Enter test tell a wrap within the
        // row from a move to the next one.
        data.loadRows({{u"a1"_s, u"b1"_s, u"c1"_s}, {u"a2"_s, u"b2"_s, u"c2"_s}});
        grid->setDataSet(&data);
    }
    int exits = 0;
    QLineEdit *first;
    QLineEdit *second;
    widgets::DataGrid *grid;
    QPlainTextEdit *memo;
    db::DataSet data;

protected:
    void B_SairClick() override
    {
        // Counts first and then runs the inherited handler, so the screen still closes as it
        // normally would.
        ++exits;
        TF_Single_Form5::B_SairClick();
    }
};

void activate(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    // Delivers the show and activation events now; a focus check made before that could see the
    // old state.
    QApplication::processEvents();
}

} // namespace

TEST(SingleForm, FrameButtonsAndMenu)
{
    forms::TF_Global_Form5 global;
    EXPECT_EQ(global.windowTitle(), u"<Inserir um Título>"_s);
    EXPECT_EQ(global.Panel_ToolBar->height(), 37);
    EXPECT_EQ(global.Panel_TopToolBar->height(), 5);
    EXPECT_EQ(global.Panel_Separator_1->width(), 1);

    forms::TF_Single_Form5 single;
    EXPECT_EQ(single.B_Sair->objectName(), u"B_Sair"_s);
    EXPECT_EQ(single.B_Sair->text(), u"&Sair"_s);
    EXPECT_EQ(single.B_Sair->toolTip(), u"Fechar a tela"_s);
    EXPECT_EQ(single.B_Sair->size(), QSize(70, 26));
    EXPECT_EQ(single.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(single.PopupMenu3->actions(), QList<QAction *>{single.Sair1});
    EXPECT_FALSE(single.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(SingleForm, EnterMovesOnAndEscClosesThroughTheExitButton)
{
    TF_Teste form;
    activate(form);

    form.first->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.second) << "Enter in an edit box moves on";
    EXPECT_EQ(form.first->text(), QString());

    form.grid->setFocus();
    // Starts at row 1, column 1. Return moves to column 2, the last, and the keypad's Enter then
    // wraps to column 0 of the same row.
    form.grid->setCurrentIndex(form.grid->model()->index(1, 1));
    QTest::keyClick(form.grid, Qt::Key_Return);
    EXPECT_EQ(form.grid->currentIndex().column(), 2);
    // The keypad sends a different key code from the main Return key, so both are tried.
    QTest::keyClick(form.grid, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form.grid->currentIndex().column(), 0) << "from the last column to the first";
    EXPECT_EQ(form.grid->currentIndex().row(), 1) << "on the same row";
    EXPECT_EQ(QApplication::focusWidget(), form.grid) << "the focus stays in the grid";

    form.memo->setFocus();
    QTest::keyClicks(form.memo, u"linha"_s);
    QTest::keyClick(form.memo, Qt::Key_Return);
    QTest::keyClicks(form.memo, u"outra"_s);
    EXPECT_EQ(form.memo->toPlainText(), u"linha\noutra"_s) << "a multi-line text keeps its Enter";
    EXPECT_EQ(QApplication::focusWidget(), form.memo);

    form.first->setFocus();
    // Sent to an edit box and not to the form, to show that Esc works from wherever the focus is.
    QTest::keyClick(form.first, Qt::Key_Escape);
    EXPECT_EQ(form.exits, 1) << "Esc runs the exit button's handler";
    EXPECT_FALSE(form.isVisible());
}

TEST(SingleForm, ClosingAWindowHandsTheKeyboardBackToItsOwner)
{
    TF_Teste owner;
    activate(owner);
    owner.first->setFocus();
    forms::TF_Single_Form5 opened(&owner);
    opened.show();
    QApplication::setActiveWindow(&opened);
    QApplication::processEvents();
    // nothing holds the keyboard, as where no window manager hands it back
    QApplication::setActiveWindow(nullptr);
    QTest::keyClick(&opened, Qt::Key_Escape);
    // Lets the activation of the owner finish if it was queued by the close.
    QApplication::processEvents();
    EXPECT_FALSE(opened.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &owner);
    EXPECT_EQ(QApplication::focusWidget(), owner.first) << "the owner's control takes the keys";
}

TEST(SingleForm, ADisabledButtonLooksDisabledInEveryStyle)
{
    forms::TF_Single_Form5 form;
    form.show();
    QToolButton *button = form.B_Sair;
    // The styles come from the Qt installation, so the loop covers whatever the machine offers.
    for (const QString &name : QStyleFactory::keys()) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QStyle> style(QStyleFactory::create(name));
        ASSERT_NE(style, nullptr);
        button->setStyle(style.get());
        // The previous round left the button disabled, so it is enabled again before the reference
        // picture is taken.
        button->setEnabled(true);
        const QImage enabled = button->grab().toImage();
        EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::ButtonText),
                  QColor(0, 0, 128));
        button->setEnabled(false);
        const QImage disabled = button->grab().toImage();
        // The palette alone is not enough, since a style may ignore it; the two pictures are
        // compared as well.
        EXPECT_NE(button->palette().color(QPalette::Disabled, QPalette::ButtonText),
                  QColor(0, 0, 128));
        EXPECT_NE(enabled, disabled) << "the text is drawn otherwise when disabled";
        // setStyle does not take ownership, so the button has to let go of the style before the
        // unique_ptr deletes it at the end of the round.
        button->setStyle(nullptr);
    }
}
