// cota import: fills a quota from a workbook laid out for its company's quota mode, with the
// rules of the detail screen's import button, under the permissions of the ERP user.

#include "commands.h"
#include "erp_connection.h"
#include "tsv.h"

#include "db/database.h"
#include "db/dataset.h"
#include "quota/imports.h"
#include "quota/quota_reads.h"
#include "quota/quota_view.h"
#include "quota/rules.h"
#include "quota/save_pass.h"
#include "quota/statements/imports.h"
#include "sheets/workbook.h"

#include <QElapsedTimer>

#include <cstdio>
#include <unistd.h>

namespace cota::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

const char ImportUsage[] =
    "uso: cota import (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [--overwrite]\n"
    "                 [--dry-run] ARQUIVO\n"
    "Preenche a cota com a planilha (.xls, .xlsx, .xlsm) no leiaute do modo da empresa: produtos\n"
    "(P), setores (S) ou regiões (R), com as regras do botão Importar da tela. Uma cota que já "
    "tem\n"
    "produtos só é sobreposta com --overwrite. Imprime os itens importados abaixo do vendido.\n"
    "Colunas: codigo quantidade peso vendido_quantidade vendido_peso regiao setor\n"
    "Com --dry-run nada é gravado: imprime o que a importação mudaria e as linhas que ignoraria.\n"
    "Colunas: codigo regiao_ou_setor atual novo peso_atual peso_novo situacao\n";

// Progress on standard error, when it is a terminal: the caption, the row being read, the
// written row's line; at most ten repaints a second.
class TerminalProgress : public quota::ImportProgress
{
public:
    void caption(const QString &text) override
    {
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
        if (m_shown)
            std::fputs("\r\033[K", stderr);
    }

private:
    void show(bool now)
    {
        if (!now && m_since.isValid() && m_since.elapsed() < 100)
            return;
        m_since.start();
        QString line = m_caption;
        if (m_rows > 0)
            line += u" linha %1 de %2"_s.arg(m_row).arg(m_rows);
        if (!m_message.isEmpty())
            line += u" | "_s + m_message;
        std::fprintf(stderr, "\r\033[K%s", line.left(150).toLocal8Bit().constData());
        std::fflush(stderr);
        m_shown = true;
    }
    QString m_caption = u"Aguarde, importando a planilha ..."_s;
    QString m_message;
    int m_percent = 0;
    int m_row = 0, m_rows = 0;
    bool m_shown = false;
    QElapsedTimer m_since;
};

std::string optionalNumber(const std::optional<double> &v)
{
    std::string out;
    if (v)
        appendNumber(out, *v, 3, true);
    return out;
}

// cota import --dry-run: the comparison the import would make, nothing written.
int printPreview(quota::QuotaImport &importer, quota::ImportLayout layout,
                 const quota::ImportInput &input, const QString &file)
{
    quota::ImportPreview preview;
    try {
        preview = importer.preview(layout, input);
    } catch (const sheets::WorkbookError &e) {
        throw Refused(u"planilha "_s + file + u": "_s + QString::fromUtf8(e.what()));
    }
    std::string out = "codigo\tregiao_ou_setor\tatual\tnovo\tpeso_atual\tpeso_novo\tsituacao\n";
    for (const quota::PreviewRow &r : preview.rows) {
        out += r.code.toStdString();
        out += '\t';
        if (r.area.isValid())
            appendNumber(out, r.area, 3, true);
        for (const auto &v : {r.storedQuantity, r.newQuantity, r.storedWeight, r.newWeight}) {
            out += '\t';
            out += optionalNumber(v);
        }
        out += '\t';
        out += quota::previewSituationText(r).toStdString();
        out += '\n';
    }
    write(out);
    std::size_t skipped = 0;
    for (const quota::PreviewRow &r : preview.rows)
        skipped += r.situation == quota::PreviewRow::Situation::Skipped;
    std::string totals = "quantidade ";
    appendNumber(totals, preview.storedTotal.quantity, 3, true);
    totals += " -> ";
    appendNumber(totals, preview.newTotal.quantity, 3, true);
    totals += ", peso ";
    appendNumber(totals, preview.storedTotal.weight, 3, true);
    totals += " -> ";
    appendNumber(totals, preview.newTotal.weight, 3, true);
    std::fprintf(stderr,
                 "cota import --dry-run: nada foi gravado; %zu linha(s) mudariam, %zu seriam "
                 "ignoradas; total %s\n",
                 preview.rows.size() - skipped, skipped, totals.c_str());
    if (!preview.stoppedBy.isEmpty())
        throw Refused(u"planilha "_s + file +
                      u": a importação pararia (as linhas anteriores seriam gravadas): "_s +
                      preview.stoppedBy);
    return 0;
}

int import(const std::vector<std::string> &args)
{
    ConnectionOptions options;
    QString id, file;
    bool overwrite = false;
    bool dryRun = false;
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
            throw Refused(u"argumento inesperado: "_s + QString::fromStdString(args[i]));
    }
    if (options.help) {
        std::fputs(ImportUsage, stdout);
        std::fputs(commonUsage(), stdout);
        return 0;
    }
    if (id.isEmpty())
        throw Refused(u"indique a cota: --quota ID"_s);
    const double quotaId = wholeNumber(u"--quota"_s, id);
    if (file.isEmpty())
        throw Refused(u"indique o arquivo da planilha"_s);

    ErpConnection connection(options);
    db::Database &db = connection.db();
    const quota::QuotaKey quotaKey{quotaId};
    const auto header = quota::readQuotaHeader(db, quotaKey);
    if (!header || !quota::companyVisible(db, header->company))
        throw Refused(u"a cota "_s + id +
                      u" não existe ou o usuário não tem acesso à sua empresa"_s);
    const auto parameters = quota::readCompanyParameters(db, header->company);
    const QString mode = parameters ? parameters->mode : QString();
    const auto layout = quota::importLayoutOfMode(mode);
    if (!layout)
        throw Refused(u"a empresa da cota "_s + id +
                      u" não tem modo de cota que importe planilhas (COTA_ESTOQUE_SEGMENTAR \""_s +
                      mode + u"\")"_s);
    // what the detail screen shows read-only, it does not import into either
    const quota::DateFacts facts = quota::readDateFacts(db, header->company, header->quota);
    const quota::DateVerdict verdict = quota::dateVerdict(facts, header->date);
    if (header->isCampaign())
        throw Refused(u"a cota "_s + id + u" é de uma campanha FIFO e não pode ser alterada"_s);
    if (quota::isReadOnly(verdict, true, false))
        throw Refused(u"a cota "_s + id + u" não pode mais ser alterada: "_s +
                      (verdict == quota::DateVerdict::BeforeToday
                           ? u"sua data é anterior à data atual"_s
                           : u"existe cota da empresa nesta data ou posterior"_s));
    const bool hasProducts = !db.execute(quota::statements::imports::productRowsExist(),
                                         {{u"V_ID_DISPONIBILIDADE_VENDA"_s, quotaKey.id}})
                                  .rows.empty();
    if (hasProducts && !overwrite)
        throw Refused(u"a cota "_s + id +
                      u" já tem produtos com cota informada; use --overwrite para sobrepor as "
                      "quantidades"_s);

    quota::ImportInput input;
    input.quota = {
        header->quota, header->company,
        quota::referenceDay(parameters->validatesByDay(), header->date, facts.serverDay)};
    input.file = file;
    input.overwrite = [] { return true; }; // answered by --overwrite above
    const quota::Distribution split = parameters->distribution();
    if (split != quota::Distribution::None) {
        // the products and the regions (sectors) the detail screen lists for the user
        const db::Result products = quota::productRows(db, *header, mode);
        int cCodigo = -1, cProduto = -1;
        for (std::size_t i = 0; i < products.columns.size(); ++i) {
            if (products.columns[i].name.compare(u"CODIGO_PRODUTO"_s, Qt::CaseInsensitive) == 0)
                cCodigo = int(i);
            if (products.columns[i].name.compare(u"SEQUENCIAL_PRODUTO"_s, Qt::CaseInsensitive) == 0)
                cProduto = int(i);
        }
        if (cCodigo < 0 || cProduto < 0)
            throw std::runtime_error("the product list lacks CODIGO_PRODUTO or SEQUENCIAL_PRODUTO");
        for (const auto &row : products.rows)
            input.products.insert(row.at(cCodigo).toString().trimmed(),
                                  quota::ProductKey{quota::number(row.at(cProduto))});
        for (const auto &area : quota::areaRows(db, split, 0, header->company).rows)
            input.areas.insert(quota::number(area.at(0)));
    }
    std::unique_ptr<TerminalProgress> progress;
    if (isatty(STDERR_FILENO)) {
        progress = std::make_unique<TerminalProgress>();
        input.progress = progress.get();
    }

    db::DataSet inconsistencies;
    quota::defineInconsistencies(inconsistencies);
    quota::QuotaImport importer(db, inconsistencies);
    if (dryRun)
        return printPreview(importer, *layout, input, file);
    QString failure;
    {
        // sector and region rows are written as the screen writes them, inside its transaction,
        // which keeps them also when the import stops at a row
        const bool own = *layout != quota::ImportLayout::Products && !db.inTransaction();
        if (own)
            db.startTransaction();
        try {
            importer.run(*layout, input);
        } catch (const sheets::WorkbookError &e) {
            failure = QString::fromUtf8(e.what());
        } catch (const sheets::CellReadError &e) {
            failure = u"a importação parou (as linhas anteriores foram gravadas): "_s +
                      QString::fromUtf8(e.what());
        } catch (...) {
            if (own && db.inTransaction())
                db.commit();
            throw;
        }
        if (own && db.inTransaction())
            db.commit();
    }
    progress.reset();

    std::string out = "codigo\tquantidade\tpeso\tvendido_quantidade\tvendido_peso\tregiao\tsetor\n";
    for (inconsistencies.first(); !inconsistencies.eof(); inconsistencies.next()) {
        const char *fields[] = {"CODIGO_PRODUTO",        "QUANTIDADE", "PESO",
                                "QUANTIDADE_VENDA",      "PESO_VENDA", "SEQUENCIAL_REGIAO_VENDA",
                                "SEQUENCIAL_SETOR_VENDA"};
        bool firstField = true;
        for (const char *f : fields) {
            if (!firstField)
                out += '\t';
            firstField = false;
            appendNumber(out, inconsistencies.value(QString::fromLatin1(f)), 3, true);
        }
        out += '\n';
    }
    write(out);
    if (!importer.refused().empty()) {
        std::fprintf(stderr, "cota import: %s\n",
                     quota::refusedQuantitiesText(importer.refused()).toStdString().c_str());
    }
    if (!failure.isEmpty())
        throw Refused(u"planilha "_s + file + u": "_s + failure);
    std::fprintf(stderr, "cota import: %d %s gravada(s) na cota %s\n", importer.written(),
                 *layout == quota::ImportLayout::Products ? "linha(s)" : "quantidade(s)",
                 id.toStdString().c_str());
    return 0;
}

} // namespace

int importCommand(const std::vector<std::string> &args)
{
    return runGuarded("import", import, args);
}

} // namespace cota::cli
