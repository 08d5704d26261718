// cota import: fills a quota from a workbook laid out for its company's quota mode, with the
// rules of the detail screen's import button, under the permissions of the ERP user.

#include "commands.h"
#include "erp_connection.h"
#include "preview_rows.h"
#include "texts.h"
#include "tsv.h"

#include "db/database.h"
#include "quota/imports.h"
#include "quota/save_pass.h"
#include "quota/session.h"
#include "sheets/workbook.h"

#include <QElapsedTimer>

#include <cstdio>
#include <unistd.h>

namespace cota::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

// It describes two tables: the items below the sold quantity after a real import, and the preview
// of --dry-run. Their headers are built in import() and in previewRowsText, and the column lists
// here must follow them.
const char ImportUsage[] = QT_TRANSLATE_NOOP(
    "cota::cli::Texts",
    "uso: cota import (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [--overwrite]\n"
    "                 [--dry-run] ARQUIVO\n"
    "Preenche a cota com a planilha (.xls, .xlsx, .xlsm) no leiaute do modo da empresa: produtos\n"
    "(P), setores (S) ou regiões (R), com as regras do botão Importar da tela. Uma cota que já "
    "tem\n"
    "produtos só é sobreposta com --overwrite. Imprime os itens importados abaixo do vendido.\n"
    "Colunas: codigo quantidade peso vendido_quantidade vendido_peso regiao setor\n"
    "Com --dry-run nada é gravado: imprime o que a importação mudaria e as linhas que ignoraria.\n"
    "Colunas: codigo regiao_ou_setor atual novo peso_atual peso_novo situacao vendido\n"
    "nome_regiao_ou_setor\n");

// Progress on standard error, when it is a terminal: the caption, the row being read, the
// written row's line; at most ten repaints a second.
class TerminalProgress : public quota::ImportProgress
{
public:
    void caption(const QString &text) override
    {
        // A new caption is painted at once, while the other reports wait for the 100 ms limit: a
        // change of phase is rare and should not be missed.
        m_caption = text.trimmed();
        show(true);
    }
    void position(int percent) override
    {
        m_percent = percent;
        show(false);
    }
    void message(const QString &text) override
    {
        m_message = text;
        show(false);
    }
    void idle(int row, int rows) override
    {
        m_row = row;
        m_rows = rows;
        show(false);
    }
    ~TerminalProgress() override
    {
        // Goes back to the start of the line and erases it, so the next message does not run into
        // what is left of the progress. Nothing is sent when nothing was painted.
        if (m_shown)
            std::fputs("\r\033[K", stderr);
    }

private:
    // Repaints the one progress line unless the last repaint was under 100 ms ago. A report that
    // comes 40 ms after it is only stored, and the next repaint shows it. The timer is invalid
    // until its first start, so the first call always paints.
    void show(bool now)
    {
        if (!now && m_since.isValid() && m_since.elapsed() < 100)
            return;
        // Restarted only when something is painted; restarting it on every call would let a fast
        // stream of reports hold back the repaint for good.
        m_since.start();
        QString line = m_caption;
        // No row count is known until idle() reports one, and the caption stands alone till then.
        if (m_rows > 0)
            line = Texts::tr("%1 linha %2 de %3")
                       .arg(m_caption, QString::number(m_row), QString::number(m_rows));
        if (!m_message.isEmpty())
            line += u" | "_s + m_message;
        // "\r" returns only to the start of the current screen row, so a wrapped line would leave
        // its upper part behind; the cut at 150 characters keeps long messages from doing this on
        // a wide terminal.
        std::fprintf(stderr, "\r\033[K%s", line.left(150).toLocal8Bit().constData());
        std::fflush(stderr);
        m_shown = true;
    }
    QString m_caption = Texts::tr("Aguarde, importando a planilha ...");
    QString m_message;
    int m_percent = 0;
    int m_row = 0, m_rows = 0;
    bool m_shown = false;
    QElapsedTimer m_since;
};

// An absent value gives an empty field, which keeps it apart from a real 0.
std::string optionalNumber(const std::optional<double> &v)
{
    std::string out;
    if (v)
        appendNumber(out, *v, 3, true);
    return out;
}

// cota import --dry-run: the comparison the import would make, nothing written.
int printPreview(quota::QuotaSession &session, const quota::ImportRequest &request,
                 quota::Inconsistencies &inconsistencies, const QString &file)
{
    quota::ImportPreview preview;
    // An unreadable workbook is bad input, so it is rethrown as Refused for status 2, as in the
    // real import.
    try {
        preview = session.previewImport(request, inconsistencies);
    } catch (const sheets::WorkbookError &e) {
        throw Refused(Texts::tr("planilha %1: %2").arg(file, QString::fromUtf8(e.what())));
    }
    // a stopped import writes nothing on the command line: nor is anything listed
    if (!preview.stoppedBy.isEmpty())
        throw Refused(Texts::tr("planilha %1: a importação pararia; nada seria gravado: %2")
                          .arg(file, preview.stoppedBy));
    // The rows go to standard output and the summary to standard error, so the table can be
    // redirected on its own.
    write(previewRowsText(preview));
    print(stderr,
          u"cota import --dry-run: "_s +
              Texts::tr("nada foi gravado; %1 linha(s) mudariam, %2 seriam ignoradas; "
                        "total %3")
                  .arg(QString::number(previewChangedRows(preview)),
                       QString::number(previewSkippedRows(preview)), previewTotalsText(preview)) +
              u'\n');
    return 0;
}

// Body of "cota import". The arguments are checked, the session is opened and the request filled
// in; then the run splits: --dry-run ends in printPreview, otherwise the session applies the
// import and the leftovers are reported.
int import(const std::vector<std::string> &args)
{
    ConnectionOptions options;
    QString id, file;
    bool overwrite = false;
    bool dryRun = false;
    // The first argument that is not empty and does not start with '-' is the workbook. A second
    // one is refused, as is an empty argument.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (takeCommonOption(args, i, options))
            continue;
        if (args[i] == "--quota")
            id = optionValue(args, i);
        else if (args[i] == "--overwrite")
            overwrite = true;
        else if (args[i] == "--dry-run")
            dryRun = true;
        else if (!args[i].empty() && args[i][0] != '-' && file.isEmpty())
            file = QString::fromLocal8Bit(args[i].c_str());
        else
            throw Refused(
                Texts::tr("argumento inesperado: %1").arg(QString::fromStdString(args[i])));
    }
    if (options.help) {
        printUsage(ImportUsage);
        return 0;
    }
    quotaId(id);
    if (file.isEmpty())
        throw Refused(Texts::tr("indique o arquivo da planilha"));

    ErpConnection connection(options);
    db::Database &db = connection.db();
    auto session = openQuota(db, id);

    // the session refuses what the detail screen would not import (a quota it shows read-only,
    // a mode that imports nothing) and asks before it overwrites, as the screen asks
    quota::ImportRequest request;
    request.file = file;
    request.whole = true; // a stopped import writes nothing
    // Refuses by throwing, which leaves the import with a message that names --overwrite, instead
    // of answering false. It refers to overwrite and id of this function, so the request must not
    // outlive the call.
    request.overwrite = [&] {
        if (!overwrite)
            throw Refused(Texts::tr("a cota %1 já tem produtos com cota informada; use "
                                    "--overwrite para sobrepor as quantidades")
                              .arg(id));
        return true;
    };
    // Only a terminal gets the progress line, so a log does not fill with escape sequences. The
    // request holds a plain pointer to this object, which therefore has to live until the import
    // is over.
    std::unique_ptr<TerminalProgress> progress;
    if (isatty(STDERR_FILENO)) {
        progress = std::make_unique<TerminalProgress>();
        request.progress = progress.get();
    }

    quota::Inconsistencies inconsistencies;
    if (dryRun)
        return printPreview(session, request, inconsistencies, file);
    // the import is one unit of work of the session, kept whole: a stop, a refusal or a failure
    // leaves nothing
    quota::QuotaImport importer(db, inconsistencies);
    // Two kinds of bad workbook, both ending with status 2: one that fails as a workbook, and one
    // with a cell that could not be read, which stops an import already under way.
    try {
        session.applyImport(request, importer);
    } catch (const sheets::WorkbookError &e) {
        throw Refused(Texts::tr("planilha %1: %2").arg(file, QString::fromUtf8(e.what())));
    } catch (const sheets::CellReadError &e) {
        throw Refused(Texts::tr("planilha %1: a importação parou; nada foi gravado: %2")
                          .arg(file, QString::fromUtf8(e.what())));
    }
    // Erases the progress line before the results are printed. request.progress points to a
    // deleted object from here on, so the request must not be used again.
    progress.reset();

    std::string out = "codigo\tquantidade\tpeso\tvendido_quantidade\tvendido_peso\tregiao\tsetor\n";
    for (const quota::Inconsistency &item : inconsistencies) {
        bool firstField = true;
        // The order must match the header above. Pointers spare copying seven variants for each
        // row, and the flag puts a tab before each field but the first.
        for (const QVariant *v : {&item.code, &item.quantity, &item.weight, &item.sold,
                                  &item.soldWeight, &item.region, &item.sector}) {
            if (!firstField)
                out += '\t';
            firstField = false;
            appendNumber(out, *v, 3, true);
        }
        out += '\n';
    }
    write(out);
    // Reported apart from the table and without changing the status: the import itself has
    // succeeded.
    if (!importer.refused().empty()) {
        std::fprintf(stderr, "cota import: %s\n",
                     quota::refusedQuantitiesText(importer.refused()).toStdString().c_str());
    }
    // The count is of rows in the product layout and of single quantities in the others, so the
    // wording changes with it.
    const QString written = session.importLayout() == quota::ImportLayout::Products
                                ? Texts::tr("%1 linha(s) gravada(s) na cota %2")
                                : Texts::tr("%1 quantidade(s) gravada(s) na cota %2");
    print(stderr,
          u"cota import: "_s + written.arg(QString::number(importer.written()), id) + u'\n');
    return 0;
}

} // namespace

// Builds the whole table of the preview as text, header first, nine fields a row. printPreview
// writes it out only once it is complete.
std::string previewRowsText(const quota::ImportPreview &preview)
{
    std::string out = "codigo\tregiao_ou_setor\tatual\tnovo\tpeso_atual\tpeso_novo\tsituacao"
                      "\tvendido\tnome_regiao_ou_setor\n";
    for (const quota::PreviewRow &r : preview.rows) {
        out += r.code.toStdString();
        out += '\t';
        // A row without an area keeps the field empty; the tab before it is already written, so
        // the columns stay aligned.
        if (r.area.isValid())
            appendNumber(out, r.area, 3, true);
        // Each value brings its own leading tab, so an absent one still holds its column. The
        // order, stored then new for quantity and then for weight, is that of the header.
        for (const auto &v : {r.storedQuantity, r.newQuantity, r.storedWeight, r.newWeight}) {
            out += '\t';
            out += optionalNumber(v);
        }
        out += '\t';
        out += quota::previewSituationText(r).toStdString();
        out += '\t';
        out += optionalNumber(r.sold);
        out += '\t';
        appendEscaped(out, r.areaName.toStdString());
        out += '\n';
    }
    return out;
}

// Starts from the skipped rows that are counted but not listed, then adds 1 for each listed row
// marked Skipped: 3 unlisted and 2 listed give 5.
std::size_t previewSkippedRows(const quota::ImportPreview &preview)
{
    std::size_t skipped = preview.unlistedSkipped; // counted past the rows listed
    for (const quota::PreviewRow &r : preview.rows)
        skipped += r.situation == quota::PreviewRow::Situation::Skipped;
    return skipped;
}

// Counts by exclusion: a row is a change unless it is Skipped, NoHistory or SoldOnly. One row of
// each of these and two of other kinds give 2. A situation added to the enum counts as a change
// until it is excluded here.
std::size_t previewChangedRows(const quota::ImportPreview &preview)
{
    std::size_t changed = 0;
    for (const quota::PreviewRow &r : preview.rows)
        changed += r.situation != quota::PreviewRow::Situation::Skipped &&
                   r.situation != quota::PreviewRow::Situation::NoHistory &&
                   r.situation != quota::PreviewRow::Situation::SoldOnly;
    return changed;
}

QString previewTotalsText(const quota::ImportPreview &preview)
{
    // appendNumber adds to a std::string, while arg() needs a QString; this joins the two and
    // gives the totals the same number format as the table's fields.
    const auto number = [](double d) {
        std::string text;
        appendNumber(text, d, 3, true);
        return QString::fromStdString(text);
    };
    return Texts::tr("quantidade %1 -> %2, peso %3 -> %4")
        .arg(number(preview.storedTotal.quantity), number(preview.newTotal.quantity),
             number(preview.storedTotal.weight), number(preview.newTotal.weight));
}

int importCommand(const std::vector<std::string> &args)
{
    return runGuarded("import", import, args);
}

} // namespace cota::cli
