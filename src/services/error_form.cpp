/*
 * Turns a raw error text into what the user sees. Translate is the way in: a message containing
 * CTB_ONLINE goes to TrataContabilizacao, which records the inconsistencies, runs the report and
 * clears them. Any other message is kept in sMensagemTecnica, sent through a database function for
 * its readable form, and shown in Memo1 by a modal exec() or, when headless, handed to
 * HeadlessDialogs. The copy command later joins Memo1 and sMensagemTecnica, so both must still
 * belong to the same error.
 */
#include "error_form.h"

#include "error_statements.h"

#include "dialogs.h"

#include "db/database.h"
#include "db/error.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

namespace cota::services {

using namespace Qt::Literals::StringLiterals;

TF_Erro *F_Erro = nullptr;

namespace {

// The message-box artwork: a white card with a soft blue band on the left.
QPixmap artwork(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0, QColor(0x1f, 0x3f, 0x8f));
    band.setColorAt(1, QColor(0x6f, 0x8f, 0xcf));
    p.fillRect(QRect(0, 0, 8, size.height()), band);
    p.setPen(QColor(0xc0, 0xc8, 0xd8));
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height. For 479 by 208 the rectangle is 478 by 207, which puts the right and bottom edges on
    // the last column and row instead of outside the pixmap.
    p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    return pixmap;
}

} // namespace

TF_Erro::TF_Erro(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(u"F_Erro"_s);
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    // Fills the whole form, so it must be created before its siblings: later children stack above
    // it. rect() and size() already give the fixed size set above.
    Image1->setGeometry(rect());
    Image1->setPixmap(artwork(size()));

    Image2 = new QLabel(this);
    Image2->setObjectName(u"Image2"_s);
    Image2->setGeometry(24, 16, 53, 57);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setGeometry(24, 80, 431, 80);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    memoPalette.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoPalette);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setGeometry(380, 168, 75, 28);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    SpeedButton1->setStyleSheet(u"color: navy;"_s);
    connect(SpeedButton1, &QToolButton::clicked, this, &TF_Erro::SpeedButton1Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName(u"Copiarinformaestcnicas1"_s);
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            &TF_Erro::Copiarinformaestcnicas1Click);
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName(u"Fechar1"_s);
    // Return closes the form while it or one of its children has the focus. The shortcut works
    // within the widget that owns the action, which is why the action is also added to the form
    // and not just to the menu.
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    Fechar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Fechar1);
    connect(Fechar1, &QAction::triggered, this, &TF_Erro::SpeedButton1Click);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->exec(Memo1->mapToGlobal(at)); });

    // Must come after the button and both actions exist, because it writes to them through their
    // pointers.
    retranslate();
}

void TF_Erro::retranslate()
{
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent *event)
{
    // The type test also protects construction: setPalette sends a change event through here
    // before the child widgets have been created.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TF_Erro::Translate(QObject *, const QString &message)
{
    if (message.contains(u"CTB_ONLINE"_s)) {
        TrataContabilizacao(); // not shown as an error; the technical text stays as it was
        return;
    }
    // Stored before the lookup, so the raw text is kept even when readable() throws.
    sMensagemTecnica = message;
    // May throw. The headless path catches that and uses the error's own text, while the window
    // path lets it out to the caller.
    const auto readable = [&message] {
        db::Database &database = db::Database::byName(u"Data_Base"_s);
        return database
            .scalar(errors::readableMessage(database.dialect()).join(u'\n'), {{u"1"_s, message}})
            .toString();
    };
    if (dialogs().headless()) {
        // no one would see the form: both texts go to standard error and the run ends
        QString text;
        try {
            text = readable();
        } catch (const std::exception &e) {
            text = db::errorText(e);
        }
        // No return follows, so this path relies on end() not coming back; otherwise the form
        // would open below.
        HeadlessDialogs::end(windowTitle() + u": "_s + text + u"\n"_s + message);
    }
    // a failure of the message function leaves without showing anything
    Memo1->setPlainText(readable());
    exec();
}

void TF_Erro::TrataContabilizacao()
{
    db::Database &database = db::Database::byName(u"Data_Base"_s);
    const db::Dialect dialect = database.dialect();
    // a failure to record leaves before anything is shown
    database.execute(accounting::record(dialect));
    // The package reset and the table delete share one block, and an exception from either skips
    // the commit.
    const auto clear = [&] {
        db::AtomicBlock block(database);
        database.execute(accounting::zero(dialect));
        database.execute(accounting::clear());
        block.commit();
    };
    try {
        // Without a report set, the inconsistencies are still recorded and then cleared.
        if (m_accountingReport)
            m_accountingReport();
    } catch (...) {
        // If clearing throws here, that exception replaces the one from the report.
        clear();
        throw;
    }
    clear();
}

void TF_Erro::SpeedButton1Click()
{
    // Ends the exec() in Translate. Both the OK button and the Fechar action arrive here.
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    // five items, each ended by a line break; the memo's item ends every line of it too
    QString memo;
    const QString shown = Memo1->toPlainText();
    // Splitting an empty text would give one empty line and so an extra line break. A memo of "a"
    // and "b" becomes "a\nb\n"; the loop below adds one more break, and the empty item another,
    // leaving two blank lines before the technical heading.
    if (!shown.isEmpty()) {
        for (const QString &line : shown.split(u'\n'))
            memo += line + u'\n';
    }
    const QStringList items = {u"****** Mensagem Exibida ******"_s, memo, QString(),
                               u"****** Mensagem Técnica ******"_s, sMensagemTecnica};
    QString text;
    for (const QString &item : items)
        text += item + u'\n';
    dialogs().setClipboardText(text);
}

} // namespace cota::services
