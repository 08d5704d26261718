/*
 * Fills the ERP tables with invented companies, products, users, orders, campaigns, quotas, change
 * logs and accounting entries, drawn from a seeded generator and placed around a given day.
 * fillDemoData builds one Generator, whose run calls the steps in order inside a transaction;
 * earlier steps leave in members the keys that later ones refer to. Rows pass through BatchInsert,
 * which holds them back and writes them in groups, parents before children. Most keys are counted
 * in the code rather than taken from the database, so the tables must not already hold rows with
 * the same keys.
 */
#include "demo_data.h"

#include "db/database.h"
#include "db/dialect.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace cota::erpdb {

using namespace Qt::Literals::StringLiterals;

namespace {

// Numbers drawn from one fixed generator, so a seed always gives the same data.
class Random
{
public:
    explicit Random(quint32 seed)
        : m_engine(seed)
    {}
    // Gives 0 to n - 1. With n of 1 or less it returns 0 without drawing, so picking from a list
    // of one entry leaves the later draws unchanged. The standard fixes the numbers of mt19937 but
    // not those of its distributions, so a plain remainder gives the same value with every
    // standard library.
    int below(int n) { return n <= 1 ? 0 : int(m_engine() % quint32(n)); }
    // Both ends are included: between(-7, 28) is -7 + below(36).
    int between(int low, int high) { return low + below(high - low + 1); }
    // below(100) gives 0 to 99, so chance(7) holds for 0 to 6, seven values in a hundred. It uses
    // up one draw whatever the percent.
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937 m_engine;
};

// Inserts rows in multi-row statements (far fewer round trips than one row each). A batch of
// child rows writes its parent's pending rows first, so foreign keys always find their row.
class BatchInsert
{
public:
    // The parent is kept as a bare pointer and must outlive this batch, which is why callers
    // declare it first. Nothing is written on destruction: rows added since the last full
    // statement are lost unless the caller ends with flush.
    BatchInsert(db::Database &db, const QString &table, const QStringList &columns,
                BatchInsert *parent = nullptr)
        : m_db(db)
        , m_table(table)
        , m_columns(columns)
        , m_parent(parent)
    {}

    // Values come in the order of the columns. The 25th pending row triggers the write at once, so
    // the parent's row must have been added before a child row that refers to it.
    void add(const QList<QVariant> &row)
    {
        m_rows.push_back(row);
        if (m_rows.size() >= RowsPerStatement)
            flush();
    }

    void flush()
    {
        // This comes before the test for an empty batch and repeats up the chain: flushing the
        // region rows of a quota first flushes the products, and they first flush the quota
        // headers.
        if (m_parent)
            m_parent->flush();
        if (m_rows.empty())
            return;
        QString sql =
            u"INSERT INTO "_s + m_table + u" ("_s + m_columns.join(u", "_s) + u") VALUES "_s;
        db::ParamValues values;
        values.reserve(m_rows.size() * size_t(m_columns.size()));
        for (size_t r = 0; r < m_rows.size(); ++r) {
            QStringList names;
            for (qsizetype c = 0; c < m_columns.size(); ++c) {
                // Each value gets a parameter name of its own from its row and column, such as
                // v2_0 for the first column of the third row. With nine columns, a full statement
                // binds 25 * 9 = 225 values.
                const QString name = u"v%1_%2"_s.arg(r).arg(c);
                names << u':' + name;
                // QList::value gives an invalid QVariant past the end, so a row shorter than the
                // column list doesn't read out of bounds.
                values.emplace_back(name, m_rows[r].value(c));
            }
            sql += (r ? u", ("_s : u"("_s) + names.join(u", "_s) + u')';
        }
        m_db.execute(sql, values);
        // Clearing after the statement has run keeps the rows from being inserted a second time by
        // the next flush.
        m_rows.clear();
    }

private:
    // Statements with many hundreds of parameters cost more to prepare than they save.
    static constexpr size_t RowsPerStatement = 25;
    db::Database &m_db;
    QString m_table;
    QStringList m_columns;
    BatchInsert *m_parent;
    std::vector<QList<QVariant>> m_rows;
};

// A company as the later steps need it. The mode decides how quotas() spreads a quota: "R" over
// regions, "S" over sectors, and other values put the quantity on the product itself. A validation
// of "D" gives the company quota dates that run past today.
struct Company
{
    int code;
    QString name;
    QString mode;       // COTA_ESTOQUE_SEGMENTAR
    QString validation; // tipo_validacao_cota; empty is stored as null
    QVariant fifo;      // FIFO_DESCONTAR_QTD_RESERVADA
    int logoColour;     // 0: no logo
};

struct Product
{
    int key;
    QVariant netWeight; // null for a few
    bool quota;         // material situation "D" and type "P"
};

// A product line with the word lists from which catalogue() composes descriptions: cut, species,
// state and packing.
struct Line
{
    QString description;
    bool active;
    QString species; // "" for lines whose cuts name their species
    QStringList cuts;
    QStringList states;
};

// The position in this list is the line's key less one, and catalogue() draws a line by position.
// Inserting, removing or reordering entries changes keys and what a given seed produces.
const std::vector<Line> &lines()
{
    static const std::vector<Line> list = {
        {u"BOVINOS RESFRIADOS"_s,
         true,
         u"BOVINO"_s,
         {u"PICANHA"_s, u"ALCATRA"_s, u"CONTRAFILÉ"_s, u"FILÉ MIGNON"_s, u"MAMINHA"_s,
          u"FRALDINHA"_s, u"COSTELA"_s, u"ACÉM"_s, u"PATINHO"_s, u"COXÃO MOLE"_s, u"COXÃO DURO"_s,
          u"MÚSCULO"_s, u"CUPIM"_s, u"LAGARTO"_s, u"PEITO"_s, u"PALETA"_s, u"CAPA DE FILÉ"_s},
         {u"RESFRIADO"_s}},
        {u"BOVINOS CONGELADOS"_s,
         true,
         u"BOVINO"_s,
         {u"ACÉM"_s, u"PALETA"_s, u"MÚSCULO"_s, u"COSTELA"_s, u"CARNE MOÍDA"_s, u"PEITO"_s,
          u"RABO"_s, u"CUPIM"_s, u"FRALDINHA"_s},
         {u"CONGELADO"_s}},
        {u"SUÍNOS RESFRIADOS"_s,
         true,
         u"SUÍNO"_s,
         {u"PERNIL"_s, u"LOMBO"_s, u"COSTELA"_s, u"PANCETA"_s, u"CARRÉ"_s, u"PALETA"_s,
          u"FILÉ MIGNON"_s, u"BARRIGA"_s, u"COPA"_s, u"TOUCINHO"_s},
         {u"RESFRIADO"_s}},
        {u"SUÍNOS CONGELADOS"_s,
         true,
         u"SUÍNO"_s,
         {u"PERNIL"_s, u"COSTELA"_s, u"PÉ"_s, u"ORELHA"_s, u"RABO"_s, u"PALETA"_s, u"LOMBO"_s},
         {u"CONGELADO"_s}},
        {u"AVES INTEIRAS"_s,
         true,
         u""_s,
         {u"FRANGO INTEIRO"_s, u"GALINHA INTEIRA"_s, u"GALETO"_s, u"PERU TEMPERADO"_s},
         {u"RESFRIADO"_s, u"CONGELADO"_s}},
        {u"CORTES DE FRANGO"_s,
         true,
         u"DE FRANGO"_s,
         {u"PEITO"_s, u"COXA"_s, u"SOBRECOXA"_s, u"COXA E SOBRECOXA"_s, u"ASA"_s,
          u"COXINHA DA ASA"_s, u"MEIO DA ASA"_s, u"FILÉ DE PEITO"_s, u"FILEZINHO SASSAMI"_s,
          u"DORSO"_s, u"PÉ"_s},
         {u"RESFRIADO"_s, u"CONGELADO"_s}},
        {u"MIÚDOS"_s,
         true,
         u""_s,
         {u"FÍGADO BOVINO"_s, u"CORAÇÃO DE FRANGO"_s, u"MOELA DE FRANGO"_s, u"LÍNGUA BOVINA"_s,
          u"RABADA BOVINA"_s, u"BUCHO BOVINO"_s, u"RIM BOVINO"_s},
         {u"CONGELADO"_s}},
        {u"EMBUTIDOS"_s,
         true,
         u""_s,
         {u"LINGUIÇA TOSCANA"_s, u"LINGUIÇA CALABRESA"_s, u"SALSICHA HOT DOG"_s, u"MORTADELA"_s,
          u"SALAME ITALIANO"_s, u"PRESUNTO COZIDO"_s, u"APRESUNTADO"_s},
         {u"RESFRIADO"_s}},
        {u"INDUSTRIALIZADOS"_s,
         false,
         u""_s,
         {u"HAMBÚRGUER BOVINO"_s, u"EMPANADO DE FRANGO"_s, u"ALMÔNDEGA"_s, u"KIBE"_s},
         {u"CONGELADO"_s}},
        {u"EXPORTAÇÃO HALAL"_s,
         false,
         u""_s,
         {u"FRANGO INTEIRO HALAL"_s, u"PEITO DE FRANGO HALAL"_s, u"COXA DE FRANGO HALAL"_s},
         {u"CONGELADO"_s}},
    };
    return list;
}

struct Packing
{
    QString text;
    double weight; // net weight of one unit; 0 when it varies per piece
};

// A weight of 0 makes catalogue() draw one for the product. An entry whose text starts with "CX"
// and has a weight is sold by the box, the others by the kilogram.
const std::vector<Packing> &packings()
{
    static const std::vector<Packing> list = {
        {u"CX 20KG"_s, 20},   {u"CX 18KG"_s, 18}, {u"CX 10KG"_s, 10},   {u"PCT 1KG"_s, 1},
        {u"BDJ 500G"_s, 0.5}, {u"PEÇA"_s, 0},     {u"CX 12X1KG"_s, 12}, {u"PCT 5KG"_s, 5},
    };
    return list;
}

// Each company takes six names in a row from here, starting three places after the previous
// company and wrapping at the end of the list.
const QStringList &regionNames()
{
    static const QStringList list = {
        u"PORTO ALEGRE E METROPOLITANA"_s,
        u"GRANDE SÃO PAULO"_s,
        u"GOIÂNIA E ENTORNO"_s,
        u"RECIFE E ZONA DA MATA"_s,
        u"SERRA GAÚCHA"_s,
        u"INTERIOR PAULISTA"_s,
        u"TRIÂNGULO MINEIRO"_s,
        u"SALVADOR E RECÔNCAVO"_s,
        u"OESTE CATARINENSE"_s,
        u"RIO DE JANEIRO CAPITAL"_s,
        u"CAMPO GRANDE"_s,
        u"FORTALEZA"_s,
    };
    return list;
}

// Rounds to three decimal places, halves away from zero, so 2.0005 kg times a quantity doesn't
// carry a long binary tail into a weight column.
double round3(double v)
{
    return std::round(v * 1000.0) / 1000.0;
}

QVariant nullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A small 24-bit bitmap with the company's colour in bands: the logo LogotipoEmpresa loads.
QByteArray makeLogo(int colour)
{
    const int width = 96, height = 32;
    // Bitmap rows are padded to a multiple of four bytes. 96 pixels take 288, which already fits,
    // so the formula matters once the width changes: 97 pixels take 291 bytes and need 292.
    const int rowBytes = (width * 3 + 3) & ~3;
    const int imageBytes = rowBytes * height;
    QByteArray bmp;
    // The format stores numbers with the low byte first, whatever the byte order of the machine,
    // so they are written byte by byte: 9270 is 0x2436 and goes out as 36 24.
    const auto put16 = [&](int v) { bmp.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    const auto put32 = [&](int v) {
        put16(v & 0xffff);
        put16((v >> 16) & 0xffff);
    };
    bmp.append("BM");
    // The size of the whole file: a 14-byte file header, a 40-byte image header and 9216 bytes of
    // pixels make 9270. The pixel data starts at byte 54, written two fields further on.
    put32(54 + imageBytes);
    put32(0);
    put32(54);
    put32(40);
    put32(width);
    put32(height);
    put16(1);
    put16(24);
    put32(0);
    put32(imageBytes);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (int y = 0; y < height; ++y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < width; ++x) {
            // Squares of 8 by 8 pixels alternate between the colour and white, twelve across and
            // four down.
            const bool band = ((x / 8) + (y / 8)) % 2 == 0;
            const int c = band ? colour : 0xffffff;
            // Pixels are stored blue, green, red, the reverse of how the colour is written:
            // 0x1f6b3a becomes 3a, 6b, 1f.
            row[x * 3] = char(c & 0xff);
            row[x * 3 + 1] = char((c >> 8) & 0xff);
            row[x * 3 + 2] = char((c >> 16) & 0xff);
        }
        bmp.append(row);
    }
    return bmp;
}

// Moves a sequence to the last key given out by hand, so that the next value drawn from it doesn't
// repeat a key already in the table. The name is given as SCHEMA.SEQUENCE.
void setSequence(db::Database &db, const QString &sequence, int lastValue)
{
    // No key was given out, so the sequence stays as it is; PostgreSQL's setval would also refuse
    // 0 for a sequence that starts at 1.
    if (lastValue <= 0)
        return;
    // After setval the next nextval returns lastValue + 1. The value is bound as a double, and
    // setval takes a bigint, hence the cast.
    if (db.backend() == db::Backend::PostgreSQL) {
        db.execute(u"SELECT setval('"_s + sequence.toLower() + u"', CAST(:v AS BIGINT))"_s,
                   {{u"v"_s, double(lastValue)}});
    } else {
        // The other backend keeps its sequences as rows of a table in each schema.
        // VARGO_VEN.SQ_DISPONIBILIDADE_VENDA therefore splits into the schema VARGO_VEN, which
        // picks the table, and the rest, which picks the row.
        const QString schema = sequence.section(u'.', 0, 0);
        db.execute(u"UPDATE "_s + schema + u".SEQUENCIAS SET ULTIMO_VALOR = :v WHERE NOME = :n"_s,
                   {{u"v"_s, double(lastValue)}, {u"n"_s, sequence.section(u'.', 1)}});
    }
}

// Days of order history before today, and how many products a company usually sells.
constexpr int HistoryDays = 56;
// An upper limit: orderHistory takes fewer when the catalogue has fewer products.
constexpr size_t HistoryAssortment = 40;

// Holds the state of one run. The lists of companies, products, regions and quotas grow as the
// steps proceed and are not cleared, so an instance serves for a single run.
class Generator
{
public:
    Generator(db::Database &db, const DemoOptions &options)
        : m_db(db)
        , m_options(options)
        , m_random(options.seed)
        , m_today(options.today)
    {}

    // The order of the steps matters twice. Later ones read what earlier ones left in members:
    // users() needs the regions, quotas() the campaign items and the orders already written,
    // history() the quota rows. They also share m_random, so moving a step or adding a draw to one
    // changes everything drawn after it for the same seed.
    DemoSummary run()
    {
        db::Transaction transaction(m_db);
        // The name as the database itself reports it, so the rows written for this user match what
        // the database sees when the same user connects again.
        m_user = m_db.scalar(u"SELECT "_s + m_db.dialect().currentUser()).toString();
        companies();
        catalogue();
        salesStructure();
        users();
        orderBook();
        campaigns();
        quotas();
        history();
        accounting();
        // Until this point nothing is committed; an exception in a step skips the commit.
        transaction.commit();
        // Statistics for the planners, so the screens' statements find their indexes.
        m_db.execute(u"ANALYZE"_s);
        return m_summary;
    }

private:
    void companies()
    {
        // The codes 1 to 4 are also written out in users(), orderBook() and accounting(), so a
        // change here has to be carried there. Between them the companies cover distribution by
        // product, region and sector, a missing validation and a missing logo.
        m_companies = {
            {1, u"FRIGORÍFICO VALE VERDE LTDA"_s, u"P"_s, u"D"_s, 1.0, 0x1f6b3a},
            {2, u"COOPERATIVA AGROINDUSTRIAL SERRA AZUL"_s, u"R"_s, u"S"_s, 0.0, 0x2a4d9c},
            {3, u"CARNES PAMPA ALIMENTOS S.A."_s, u"S"_s, QString(), QVariant(), 0},
            {4, u"FRIGORÍFICO BOA ESPERANÇA LTDA"_s, u"P"_s, u"S"_s, 1.0, 0x9c2a2a},
        };
        BatchInsert company(
            m_db, u"VARGO_FIS.EMPRESA"_s,
            {u"CODIGO_EMPRESA"_s, u"RAZAO_SOCIAL"_s, u"NOME_FANTASIA"_s, u"CNPJ"_s, u"LOGOTIPO"_s});
        BatchInsert parameters(m_db, u"VARGO_VEN.PARAMETROS"_s,
                               {u"CODIGO_EMPRESA"_s, u"COTA_ESTOQUE_SEGMENTAR"_s,
                                u"TIPO_VALIDACAO_COTA"_s, u"FIFO_DESCONTAR_QTD_RESERVADA"_s});
        for (const Company &c : m_companies) {
            // The registration number is derived from the code to keep it distinct: company 1 gets
            // 17.211.237/0001-11. The short name is the second and third words of the full one, so
            // "FRIGORÍFICO VALE VERDE LTDA" becomes "VALE VERDE".
            company.add({double(c.code), c.name, c.name.section(u' ', 1, 2),
                         u"%1.%2.%3/0001-%4"_s.arg(10 + c.code * 7)
                             .arg(100 + c.code * 111)
                             .arg(200 + c.code * 37)
                             .arg(10 + c.code, 2, 10, QChar(u'0')),
                         c.logoColour ? QVariant(makeLogo(c.logoColour)) : QVariant()});
            parameters.add({double(c.code), c.mode, nullIfEmpty(c.validation), c.fifo});
        }
        company.flush();
        parameters.flush();
        m_summary.companies = int(m_companies.size());
    }

    // Creates lines, materials and products, and sorts the products into m_products, with all of
    // them, and m_quotaProducts, with those that may have a quota. Each product has a material of
    // the same key, whose batch is the parent of the product batch.
    void catalogue()
    {
        BatchInsert line(m_db, u"VARGO_VEN.LINHA"_s,
                         {u"SEQUENCIAL_LINHA"_s, u"DESCRICAO"_s, u"ATIVADO"_s});
        for (size_t i = 0; i < lines().size(); ++i)
            line.add({double(i + 1), lines()[i].description, lines()[i].active ? 1.0 : 0.0});
        line.flush();

        BatchInsert material(
            m_db, u"VARGO_MAT.MATERIAL"_s,
            {u"CODIGO_MATERIAL"_s, u"DESCRICAO"_s, u"SITUACAO"_s, u"TIPO_MATERIAL"_s});
        BatchInsert product(m_db, u"VARGO_VEN.PRODUTO"_s,
                            {u"SEQUENCIAL_PRODUTO"_s, u"CODIGO_PRODUTO"_s, u"DESCRICAO"_s,
                             u"SEQUENCIAL_LINHA"_s, u"CODIGO_MATERIAL"_s, u"PESO_LIQUIDO"_s,
                             u"UNIDADE"_s},
                            &material);
        // A size of zero or less counts as 1, so there are at least 300 products.
        const int count = 300 * std::max(1, m_options.size);
        for (int i = 0; i < count; ++i) {
            // Inactive lines are drawn like the others, so some products belong to a line that is
            // switched off.
            const int lineIndex = m_random.below(int(lines().size()));
            const Line &l = lines()[size_t(lineIndex)];
            const QString cut = l.cuts[m_random.below(int(l.cuts.size()))];
            const QString state = l.states[m_random.below(int(l.states.size()))];
            const Packing &packing = packings()[size_t(m_random.below(int(packings().size())))];
            // Adjectives agree with the cut: "PICANHA BOVINA RESFRIADA", "PERNIL SUÍNO CONGELADO".
            const bool feminine = cut.section(u' ', 0, 0).endsWith(u'A');
            // Changes a final O to A after a feminine cut. "DE FRANGO" also ends in O but is a
            // complement rather than an adjective, so it is left alone: "ASA DE FRANGO RESFRIADA".
            const auto agree = [feminine](QString word) {
                if (feminine && word.endsWith(u'O') && !word.startsWith(u"DE "_s))
                    word.back() = u'A';
                return word;
            };
            QString description = cut;
            if (!l.species.isEmpty())
                description += u' ' + agree(l.species);
            description += u' ' + agree(state) + u' ' + packing.text;
            // Counts how often a description has come up, under the text without a suffix. The
            // first stays plain, the second sees a count of 1 and becomes "TIPO 2", the third
            // "TIPO 3".
            if (const int seen = m_names[description]++; seen > 0)
                description += u" TIPO %1"_s.arg(seen + 1);

            // A packing of fixed weight gives its own; a piece gets 1.5 to 5.999 kg, and that draw
            // happens just for pieces.
            QVariant weight =
                packing.weight > 0 ? packing.weight : round3(1.5 + m_random.below(4500) / 1000.0);
            // About three products in a hundred have no weight and about two more have zero, so
            // that both cases occur in the data. A quota of either weighs 0.
            if (m_random.chance(3))
                weight = QVariant(); // not yet weighed
            else if (m_random.chance(2))
                weight = 0.0;
            // Most products are finished goods in use; a few are blocked or not finished goods.
            QString situation = m_random.chance(7) ? u"I"_s : u"D"_s;
            // Of the one product in twenty that isn't of type "P", half are "M" and half "E".
            // Together with the situation this leaves about 0.93 * 0.95, or 88 percent, open to
            // quotas.
            QString type = m_random.chance(5) ? (m_random.chance(50) ? u"M"_s : u"E"_s) : u"P"_s;
            const int key = i + 1;
            // The material goes in before the product, because adding the product may write both
            // batches at once.
            material.add({double(key), description.left(100), situation, type});
            // The visible code differs from the key: key 1 has code 1003 and key 2 has 1006. Code
            // that mixes up the two therefore finds no product or the wrong one.
            product.add(
                {double(key), QString::number(1000 + key * 3), description.left(100),
                 double(lineIndex + 1), double(key), weight,
                 packing.weight > 0 && packing.text.startsWith(u"CX"_s) ? u"CX"_s : u"KG"_s});
            const Product p{key, weight, situation == u"D"_s && type == u"P"_s};
            m_products.push_back(p);
            if (p.quota)
                m_quotaProducts.push_back(p);
        }
        material.flush();
        product.flush();
        m_summary.products = count;
    }

    // Creates the sales sectors and six regions for each company, and records which regions a
    // company has and which sector each belongs to. Users, orders and quotas pick their regions
    // from these maps.
    void salesStructure()
    {
        const QStringList sectors = {u"SUL"_s, u"SUDESTE"_s, u"CENTRO-OESTE"_s, u"NORDESTE"_s,
                                     u"NORTE"_s};
        BatchInsert sector(m_db, u"VARGO_FIN.SETOR_VENDA"_s,
                           {u"SEQUENCIAL_SETOR_VENDA"_s, u"NOME"_s});
        for (qsizetype i = 0; i < sectors.size(); ++i)
            sector.add({double(i + 1), sectors[i]});
        sector.flush();

        // Regions of each company spread over the first four sectors; NORTE has none.
        BatchInsert region(m_db, u"VARGO_FIN.REGIAO_VENDA"_s,
                           {u"SEQUENCIAL_REGIAO_VENDA"_s, u"NOME"_s, u"CODIGO_EMPRESA"_s,
                            u"SEQUENCIAL_SETOR_VENDA"_s});
        for (const Company &c : m_companies) {
            for (int k = 0; k < 6; ++k) {
                // Region keys carry the company in the hundreds: 201 to 206 belong to company 2.
                const int key = c.code * 100 + k + 1;
                // The sectors run 1, 2, 3, 4, 1, 2 over the six regions, so two sectors have two
                // regions each. quotas() must therefore drop repeats when it collects a company's
                // sectors.
                const int sectorKey = k % 4 + 1;
                region.add({double(key), regionNames()[(k + c.code * 3) % regionNames().size()],
                            double(c.code), double(sectorKey)});
                m_regions[c.code].push_back(key);
                m_regionSector[key] = sectorKey;
            }
        }
        region.flush();
    }

    // Creates the staff with their regions, companies and restrictions. The connected user comes
    // first with access to everything; the four others differ in what they see and may do.
    void users()
    {
        BatchInsert staff(m_db, u"VARGO_RH.FUNCIONARIO"_s,
                          {u"MATRICULA"_s, u"NOME"_s, u"USERNAME"_s, u"VISUALIZAR_PEDIDOS"_s});
        BatchInsert regions(m_db, u"VARGO_FIN.REGIAO_USUARIO"_s,
                            {u"USUARIO"_s, u"SEQUENCIAL_REGIAO_VENDA"_s});
        BatchInsert companies(m_db, u"VARGO.USUARIO_EMPRESA"_s,
                              {u"USUARIO"_s, u"CODIGO_EMPRESA"_s});
        BatchInsert restrictions(m_db, u"VARGO.RESTRICAO_USUARIO"_s,
                                 {u"USUARIO"_s, u"NO_INSERT"_s, u"NO_UPDATE"_s, u"NO_DELETE"_s});

        // The connected user sees every order and works for every company.
        staff.add({1.0, u"PLANEJAMENTO COMERCIAL"_s, m_user, 1.0});
        // One region is enough here, because this user's staff row is marked as seeing all orders.
        regions.add({m_user, double(m_regions[1].front())});
        for (const Company &c : m_companies)
            companies.add({m_user, double(c.code)});
        restrictions.add({m_user, 0.0, 0.0, 0.0});

        struct Seller
        {
            QString user;
            QString name;
            double seesAll;
            std::vector<int> regions;
            std::vector<int> companies;
            QList<QVariant> restriction;
        };
        // Covers the cases of the permission rules: regions in two companies, a single region with
        // null restrictions, a manager who sees all, and a user without regions whose three
        // restrictions are set. Region positions count from 0, so m_regions[1][4] is region 105,
        // in the same sector as 101.
        const std::vector<Seller> sellers = {
            {u"VENDEDOR_SUL"_s,
             u"ANA PAULA MACHADO"_s,
             0,
             {m_regions[1][0], m_regions[1][4], m_regions[2][0]},
             {1, 2},
             {0.0, 0.0, 1.0}},
            {u"VENDEDOR_SP"_s,
             u"CARLOS EDUARDO LIMA"_s,
             0,
             {m_regions[1][1]},
             {1},
             {QVariant(), QVariant(), QVariant()}},
            {u"GERENTE_VENDAS"_s,
             u"MARIA HELENA COSTA"_s,
             1,
             {m_regions[2][1], m_regions[3][2]},
             {1, 2, 3, 4},
             {0.0, 0.0, 0.0}},
            {u"CONSULTA"_s, u"USUÁRIO DE CONSULTA"_s, 0, {}, {1}, {1.0, 1.0, 1.0}},
        };
        int registration = 2;
        for (const Seller &s : sellers) {
            // When the program is connected as one of these users, the rows written above already
            // describe that user; a second set would repeat the name. The registration number
            // isn't used up, so the numbers stay consecutive.
            if (s.user == m_user)
                continue;
            staff.add({double(registration++), s.name, s.user, s.seesAll});
            for (int r : s.regions)
                regions.add({s.user, double(r)});
            for (int c : s.companies)
                companies.add({s.user, double(c)});
            restrictions.add(QList<QVariant>{s.user} + s.restriction);
        }
        staff.flush();
        regions.flush();
        companies.flush();
        restrictions.flush();
    }

    // Writes the orders around today, from a week back to four weeks ahead, then lets orderHistory
    // add the older ones through the same two batches. The quotas' sold amounts are later computed
    // from these rows.
    void orderBook()
    {
        BatchInsert order(m_db, u"VARGO_VEN.PEDIDO"_s,
                          {u"NUMERO_PEDIDO"_s, u"CODIGO_EMPRESA"_s, u"DATA_EMISSAO"_s,
                           u"DATA_ENTREGA"_s, u"SEQUENCIAL_REGIAO_VENDA"_s, u"CLIENTE"_s,
                           u"SITUACAO"_s});
        BatchInsert item(
            m_db, u"VARGO_VEN.PEDIDO_ITEM"_s,
            {u"NUMERO_PEDIDO"_s, u"SEQUENCIAL_ITEM"_s, u"SEQUENCIAL_PRODUTO"_s, u"QUANTIDADE"_s},
            &order);
        static const QStringList customers = {u"SUPERMERCADO BOM PREÇO"_s,
                                              u"AÇOUGUE DO ZÉ"_s,
                                              u"CASA DE CARNES ESTRELA"_s,
                                              u"RESTAURANTE SABOR DO SUL"_s,
                                              u"ATACADÃO CENTRAL"_s,
                                              u"MERCADO SÃO JORGE"_s,
                                              u"CHURRASCARIA FOGO DE CHÃO VELHO"_s,
                                              u"DISTRIBUIDORA NORDESTE FRIOS"_s};
        const int count = 1500 * std::max(1, m_options.size);
        for (int n = 1; n <= count; ++n) {
            const int pick = m_random.below(100);
            // Splits the orders 40, 25, 20 and 15 percent among companies 1 to 4: a pick of 64
            // still falls to company 2, 65 to company 3.
            const int company = pick < 40 ? 1 : pick < 65 ? 2 : pick < 85 ? 3 : 4;
            const QDate delivery = m_today.addDays(m_random.between(-7, 28));
            const QDate issued = delivery.addDays(-m_random.between(0, 5));
            const std::vector<int> &regions = m_regions[company];
            const int region = regions[size_t(m_random.below(int(regions.size())))];
            const int state = m_random.below(100);
            // Past deliveries are 70 percent "F", 20 percent "A" and 10 percent "C". From today on
            // there is no "F": 88 percent are "A" and 12 percent "C".
            const QString situation = delivery < m_today ? (state < 70   ? u"F"_s
                                                            : state < 90 ? u"A"_s
                                                                         : u"C"_s)
                                                         : (state < 88 ? u"A"_s : u"C"_s);
            order.add({double(n), double(company), issued, delivery, double(region),
                       customers[m_random.below(int(customers.size()))], situation});
            std::set<int> taken;
            const int items = m_random.between(1, 6);
            for (int i = 1; i <= items; ++i) {
                // One draw in ten takes from the whole catalogue, so some orders contain products
                // that can't have a quota.
                const std::vector<Product> &from =
                    m_random.chance(90) ? m_quotaProducts : m_products;
                const int product = from[size_t(m_random.below(int(from.size())))].key;
                // A product appears once per order. A repeat is skipped but its number isn't
                // reused: draws of products 5, 5 and 9 give items 1 and 3. The first draw can't
                // repeat, so every order has an item.
                if (!taken.insert(product).second)
                    continue;
                item.add({double(n), double(i), double(product), double(m_random.between(1, 120))});
                ++m_summary.orderItems;
            }
        }
        // History continues the numbering, from 1501 at the smallest size. It has to come before
        // the flushes below, since it leaves its last rows pending in the same batches.
        const int past = orderHistory(order, item, count + 1, customers);
        order.flush();
        item.flush();
        m_summary.orders = count + past;
    }

    // Eight weeks of deliveries before today for every company, so that past weeks can be set
    // beside their quotas: every day a few orders (one on Sundays) of the company's usual
    // assortment, now and then another product, in its regions; the first order of a day is
    // never cancelled, some of the others are. Drawn from a generator of its own, so the rest of
    // the demo stays as the seed gave it before; a fixed number of orders per day, whatever the
    // size, keeps the creation quick. Numbers orders from `first`; returns how many it added.
    int orderHistory(BatchInsert &order, BatchInsert &item, int first, const QStringList &customers)
    {
        Random random(m_options.seed ^ 0x5a17e5u);
        const std::vector<Product> &catalogue =
            m_quotaProducts.empty() ? m_products : m_quotaProducts;
        int n = first;
        for (const Company &c : m_companies) {
            std::vector<int> assortment;
            // Limiting the target to the catalogue's size lets the loop below end: it draws until
            // it has that many different products, which a smaller catalogue could not supply.
            const size_t wanted = std::min<size_t>(HistoryAssortment, catalogue.size());
            for (std::set<int> taken; assortment.size() < wanted;) {
                const int product = catalogue[size_t(random.below(int(catalogue.size())))].key;
                if (taken.insert(product).second)
                    assortment.push_back(product);
            }
            const std::vector<int> &regions = m_regions[c.code];
            // Counts down from 56 days ago to yesterday; today is left to the order book. The last
            // seven days receive orders from both.
            for (int back = HistoryDays; back >= 1; --back) {
                const QDate delivery = m_today.addDays(-back);
                const int orders = delivery.dayOfWeek() == Qt::Sunday ? 1 : random.between(2, 5);
                for (int k = 0; k < orders; ++k, ++n) {
                    const int state = random.below(100);
                    // For k of 0 a state below 12 falls through to "F", so a day keeps at least
                    // one order that counts. The later orders are 12 percent "C", 73 percent "F"
                    // and 15 percent "A".
                    const QString situation = k > 0 && state < 12 ? u"C"_s
                                              : state < 85        ? u"F"_s
                                                                  : u"A"_s;
                    order.add({double(n), double(c.code), delivery.addDays(-random.between(0, 5)),
                               delivery, double(regions[size_t(random.below(int(regions.size())))]),
                               customers[random.below(int(customers.size()))], situation});
                    std::set<int> taken;
                    const int items = random.between(1, 5);
                    // The count advances when an item is added, and a repeated product ends the
                    // order. Items are therefore numbered without gaps, and the number drawn is an
                    // upper limit: with 4 wanted and the third a repeat, the order has items 1 and
                    // 2.
                    for (int i = 0; i < items;) {
                        const int product =
                            random.chance(85)
                                ? assortment[size_t(random.below(int(assortment.size())))]
                                : catalogue[size_t(random.below(int(catalogue.size())))].key;
                        if (!taken.insert(product).second)
                            break;
                        item.add({double(n), double(++i), double(product),
                                  double(random.between(1, 120))});
                        ++m_summary.orderItems;
                    }
                }
            }
        }
        return n - first;
    }

    // Ordinary quota dates of a company: day by day validation looks ahead, the others keep
    // one quota after another up to today.
    std::vector<QDate> quotaDates(const Company &c) const
    {
        // The dates must stay in ascending order, because campaigns() takes the last one as the
        // company's latest quota.
        if (c.validation == u"D"_s)
            return {m_today.addDays(-2), m_today, m_today.addDays(1), m_today.addDays(2)};
        return {m_today.addDays(-14), m_today.addDays(-7), m_today.addDays(-1), m_today};
    }

    // Gives each company three campaigns: one in force past the last quota, one that ends on the
    // day of the last quota, and one long over. The items of the first are kept for quotas(),
    // which builds a campaign quota from them.
    void campaigns()
    {
        BatchInsert campaign(m_db, u"VARGO_VEN.CAMPANHA_FIFO"_s,
                             {u"ID_CAMPANHA_FIFO"_s, u"CODIGO_EMPRESA"_s, u"DESCRICAO"_s,
                              u"DATA_VIGENCIA_INICIAL"_s, u"DATA_VIGENCIA_FINAL"_s});
        BatchInsert item(
            m_db, u"VARGO_VEN.CAMPANHA_FIFO_ITEM"_s,
            {u"ID_CAMPANHA_FIFO"_s, u"SEQUENCIAL_PRODUTO"_s, u"QUANTIDADE_DISPONIVEL"_s},
            &campaign);
        for (const Company &c : m_companies) {
            const QDate lastQuota = quotaDates(c).back();
            struct Span
            {
                QString name;
                QDate from;
                QDate to;
            };
            const std::vector<Span> spans = {
                {u"QUEIMA DE ESTOQUE CONGELADOS"_s, m_today.addDays(-3), m_today.addDays(10)},
                {u"OFERTA FIM DE SEMANA"_s, m_today.addDays(-5), lastQuota},
                {u"CAMPANHA DE PÁSCOA"_s, m_today.addDays(-40), m_today.addDays(-20)},
            };
            for (size_t k = 0; k < spans.size(); ++k) {
                // The key is the company's code followed by 1, 2 or 3, so company 2 has 21, 22 and
                // 23. quotas() computes the first of them again with the same formula, so the two
                // must change together.
                const int id = c.code * 10 + int(k) + 1;
                campaign.add(
                    {double(id), double(c.code), spans[k].name, spans[k].from, spans[k].to});
                std::set<int> taken;
                // Fifteen draws, less the repeats, so a campaign has at most fifteen products.
                for (int i = 0; i < 15; ++i) {
                    const Product &p =
                        m_quotaProducts[size_t(m_random.below(int(m_quotaProducts.size())))];
                    if (!taken.insert(p.key).second)
                        continue;
                    const double quantity = m_random.between(5, 80);
                    item.add({double(id), double(p.key), quantity});
                    if (k == 0)
                        m_campaignItems[id].push_back({p, quantity});
                }
            }
        }
        campaign.flush();
        item.flush();
    }

    // Writes four ordinary quotas and one campaign quota per company, with their products and,
    // depending on the mode, their regions or sectors. The sold columns start at zero and are
    // filled at the end by the database's own procedure, once quotas and orders are in place.
    void quotas()
    {
        BatchInsert header(
            m_db, u"VARGO_VEN.DISPONIBILIDADE_VENDA"_s,
            {u"ID_DISPONIBILIDADE_VENDA"_s, u"DATA"_s, u"CODIGO_EMPRESA"_s, u"ID_CAMPANHA_FIFO"_s});
        BatchInsert product(m_db, u"VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s,
                            {u"ID_DISPONIBILIDADE_PRODUTO"_s, u"ID_DISPONIBILIDADE_VENDA"_s,
                             u"SEQUENCIAL_PRODUTO"_s, u"QUANTIDADE"_s, u"PESO"_s,
                             u"QUANTIDADE_VENDA"_s, u"PESO_VENDA"_s, u"QUANTIDADE_CAMPANHA"_s,
                             u"PESO_CAMPANHA"_s},
                            &header);
        // This batch and the sector batch share the product batch as parent, and that one has the
        // headers as its parent, so whichever fills up first writes what it refers to.
        BatchInsert region(m_db, u"VARGO_VEN.DISPONIBILIDADE_REGIAO"_s,
                           {u"ID_DISPONIBILIDADE_REGIAO"_s, u"ID_DISPONIBILIDADE_PRODUTO"_s,
                            u"SEQUENCIAL_REGIAO_VENDA"_s, u"QUANTIDADE_INICIAL"_s,
                            u"QUANTIDADE_REALOCADA"_s, u"VENDIDO"_s},
                           &product);
        BatchInsert sector(m_db, u"VARGO_VEN.DISPONIBILIDADE_SETOR"_s,
                           {u"ID_DISPONIBILIDADE_SETOR"_s, u"ID_DISPONIBILIDADE_PRODUTO"_s,
                            u"SEQUENCIAL_SETOR_VENDA"_s, u"QUANTIDADE_INICIAL"_s,
                            u"QUANTIDADE_REALOCADA"_s, u"VENDIDO"_s},
                           &product);
        int quotaKey = 0, productKey = 0, regionKey = 0, sectorKey = 0;
        for (const Company &c : m_companies) {
            for (const QDate &date : quotaDates(c)) {
                header.add({double(++quotaKey), date, double(c.code), QVariant()});
                // The key was already incremented while building the header row above, so this
                // records the same quota.
                m_quotas.push_back({quotaKey, c.code, date});
                for (const Product &p : m_quotaProducts) {
                    // A quota holds about six in ten of the eligible products, a different
                    // selection for each date.
                    if (!m_random.chance(60))
                        continue;
                    // A null weight becomes 0 here, so the quota of a product not yet weighed has
                    // a weight of 0.
                    const double weight = p.netWeight.toDouble();
                    const int rowKey = ++productKey;
                    double quantity = 0;
                    std::vector<std::pair<int, double>> shares; // region or sector, quantity
                    if (c.mode == u"R"_s || c.mode == u"S"_s) {
                        std::vector<int> targets;
                        if (c.mode == u"R"_s) {
                            targets = m_regions[c.code];
                        } else {
                            // Collects each sector once, in order of first appearance: regions in
                            // sectors 1, 2, 3, 4, 1, 2 give the targets 1 to 4.
                            for (int r : m_regions[c.code]) {
                                if (std::find(targets.begin(), targets.end(), m_regionSector[r]) ==
                                    targets.end())
                                    targets.push_back(m_regionSector[r]);
                            }
                        }
                        // Each target takes part with 55 percent and gets 10 to 150 in steps of
                        // 10. The product's quantity is the sum: shares of 30 and 120 make 150. If
                        // no target is drawn, the product is still written, with a quantity of 0
                        // and no shares.
                        for (int target : targets) {
                            if (!m_random.chance(55))
                                continue;
                            const double share = m_random.between(1, 15) * 10.0;
                            quantity += share;
                            shares.emplace_back(target, share);
                        }
                    } else {
                        quantity = m_random.between(5, 50) * 10.0;
                    }
                    // Must come before the shares below: adding a share can trigger the write, and
                    // the parent's flush then has to include this product row.
                    product.add({double(rowKey), double(quotaKey), double(p.key), quantity,
                                 round3(quantity * weight), 0.0, 0.0, 0.0, 0.0});
                    for (const auto &[target, share] : shares) {
                        if (c.mode == u"R"_s)
                            region.add({double(++regionKey), double(rowKey), double(target), share,
                                        0.0, 0.0});
                        else
                            sector.add({double(++sectorKey), double(rowKey), double(target), share,
                                        0.0, 0.0});
                    }
                    // Only rows of ordinary quotas are remembered, so history() leaves the
                    // campaign quotas as they were created.
                    m_productRows.push_back({rowKey, quotaKey, c.mode, p});
                }
            }
            // A quota of the campaign in force, with the campaign's own reservation.
            const int campaignId = c.code * 10 + 1;
            header.add(
                {double(++quotaKey), m_today.addDays(1), double(c.code), double(campaignId)});
            // The whole quantity is the campaign's reservation, so quantity and campaign quantity
            // are equal: 40 units of 18 kg give 40 and 720 in both pairs of columns.
            for (const auto &[p, quantity] : m_campaignItems[campaignId]) {
                const double weight = round3(quantity * p.netWeight.toDouble());
                product.add({double(++productKey), double(quotaKey), double(p.key), quantity,
                             weight, 0.0, 0.0, quantity, weight});
            }
            m_quotas.push_back({quotaKey, c.code, m_today.addDays(1)});
        }
        header.flush();
        product.flush();
        region.flush();
        sector.flush();
        // The keys were counted here without touching the sequences. Without this step the first
        // quota saved afterwards would get a key already in use.
        setSequence(m_db, u"VARGO_VEN.SQ_DISPONIBILIDADE_VENDA"_s, quotaKey);
        setSequence(m_db, u"VARGO_VEN.SQ_DISPONIBILIDADE_PRODUTO"_s, productKey);
        setSequence(m_db, u"VARGO_VEN.SQ_DISPONIBILIDADE_REGIAO"_s, regionKey);
        setSequence(m_db, u"VARGO_VEN.SQ_DISPONIBILIDADE_SETOR"_s, sectorKey);

        // Sold amounts come from the order book, as the ERP brings them up to date (with
        // statistics of the rows just written, so the planner uses the indexes).
        m_db.execute(u"ANALYZE"_s);
        const db::Dialect dialect = m_db.dialect();
        const QString refresh = dialect.callStatement(
            u"VARGO_VEN.PKG_DISPONIBILIDADE_PRODUTO.SET_VENDIDO_PEDIDOS_CARTEIRA"_s,
            {u":empresa"_s, u":data"_s, u":cota"_s});
        // Runs the procedure for ordinary and campaign quotas alike. It needs the order book and
        // the flushed quota rows, since rows still pending in a batch are unknown to the database.
        for (const Quota &q : m_quotas) {
            m_db.execute(refresh, {{u"empresa"_s, double(q.company)},
                                   {u"data"_s, q.date},
                                   {u"cota"_s, double(q.key)}});
        }
        m_summary.quotas = int(m_quotas.size());
        // Counted in the table, so the products of campaign quotas are included.
        m_summary.quotaProducts =
            m_db.scalar(u"SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s).toInt();
    }

    // Planners revising quotas: the database's triggers log each change under the connected
    // user; older changes by other users are added as the logs hold them.
    void history()
    {
        // The test of the mode comes first and cuts the condition short, so rows in region or
        // sector mode use up no draw.
        for (const ProductRow &row : m_productRows) {
            // In region and sector mode a product's quota is the sum of its distribution.
            if (row.mode == u"R"_s || row.mode == u"S"_s || !m_random.chance(4))
                continue;
            const double delta = m_random.between(-5, 10) * 10.0;
            // In an UPDATE the right-hand sides see the old row, so both columns are computed from
            // the same quantity. The last condition leaves out changes that would bring it to zero
            // or below: 50 with a delta of -50 stays at 50.
            m_db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO"
                         " SET QUANTIDADE = QUANTIDADE + :d, PESO = (QUANTIDADE + :d) * :w"
                         " WHERE ID_DISPONIBILIDADE_PRODUTO = :id AND QUANTIDADE + :d > 0"_s,
                         {{u"d"_s, delta},
                          {u"w"_s, row.product.netWeight.toDouble()},
                          {u"id"_s, double(row.key)}});
        }
        for (const QString &table : {u"DISPONIBILIDADE_REGIAO"_s, u"DISPONIBILIDADE_SETOR"_s}) {
            const QString key = table == u"DISPONIBILIDADE_REGIAO"_s
                                    ? u"ID_DISPONIBILIDADE_REGIAO"_s
                                    : u"ID_DISPONIBILIDADE_SETOR"_s;
            // Raises every row whose key divides by seven by 10: row 14 with 30 goes to 40. This
            // makes the product totals out of date until the next statement.
            m_db.execute(u"UPDATE VARGO_VEN."_s + table +
                         u" SET QUANTIDADE_INICIAL = QUANTIDADE_INICIAL + 10 WHERE "_s + key +
                         u" % 7 = 0"_s);
            // The product rows take the new sums, as saving the quota does.
            const QString sum = u"(SELECT SUM(X.QUANTIDADE_INICIAL) FROM VARGO_VEN."_s + table +
                                u" X WHERE X.ID_DISPONIBILIDADE_PRODUTO ="
                                " DISPONIBILIDADE_PRODUTO.ID_DISPONIBILIDADE_PRODUTO)"_s;
            // Only rows whose total differs are touched, so the triggers see real changes. A
            // product with no rows in this table has a null sum; comparing with null isn't true,
            // so it is passed over. That keeps the region pass from emptying products distributed
            // by sector, and the reverse.
            m_db.execute(
                u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = "_s + sum +
                u", PESO = "_s + sum +
                u" * COALESCE((SELECT PR.PESO_LIQUIDO FROM VARGO_VEN.PRODUTO PR"
                " WHERE PR.SEQUENCIAL_PRODUTO = DISPONIBILIDADE_PRODUTO.SEQUENCIAL_PRODUTO),"
                " 0) WHERE QUANTIDADE <> "_s +
                sum);
        }

        const db::Dialect dialect = m_db.dialect();
        int written = 0;
        // Adds up to 40 older changes, for about three rows in a hundred. Each is written to both
        // logs with the same key and quantities, so a reader of the two finds matching entries.
        for (const ProductRow &row : m_productRows) {
            if (written >= 40)
                break;
            if (!m_random.chance(3))
                continue;
            ++written;
            const QDateTime when(m_today.addDays(-m_random.between(1, 20)),
                                 QTime(m_random.between(7, 18), m_random.between(0, 59)));
            // The logged quantities are drawn on their own and don't follow from the row's present
            // quantity. The new value exceeds the old by 10 to 100.
            const double before = m_random.between(5, 30) * 10.0;
            const double after = before + m_random.between(1, 10) * 10.0;
            const double weight = row.product.netWeight.toDouble();
            // Written straight into the log because a trigger would record the connected user and
            // the present time. The key is stored here as text, while the audit log below takes it
            // as a number.
            m_db.execute(u"INSERT INTO VARGO.PARAMETRO_LOG (ID_PARAMETRO_LOG, NOME_TABELA,"
                         " CHAVE_TABELA, DATA_ALTERACAO, NOME_CAMPO, USUARIO, VALOR_ANTERIOR,"
                         " VALOR_ATUAL) VALUES ("_s +
                             dialect.nextValue(u"VARGO.SQ_PARAMETRO_LOG"_s) +
                             u", 'VARGO_VEN.DISPONIBILIDADE_PRODUTO', :chave, :quando,"
                             " 'QUANTIDADE', 'GERENTE_VENDAS', :antes, :depois)"_s,
                         {{u"chave"_s, QString::number(row.key)},
                          {u"quando"_s, when},
                          {u"antes"_s, QString::number(before)},
                          {u"depois"_s, QString::number(after)}});
            // Weight first, then quantity: the order the audit log happens to list them in.
            const QString values = u"#peso: %1»%2#quantidade: %3»%4"_s.arg(
                QString::number(round3(before * weight)), QString::number(round3(after * weight)),
                QString::number(before), QString::number(after));
            // The audit entry is dated a minute after the other and names a different user, so the
            // two records of a change agree on the values but not on time or user.
            m_db.execute(u"INSERT INTO CORVANTA$AUD.LOG_AUDITORIA (ID_LOG_AUDITORIA, DONO, TABELA,"
                         " CHAVE, DATA, USUARIO, OPERACAO, VALORES1) VALUES ("_s +
                             dialect.nextValue(u"CORVANTA$AUD.SQ_LOG_AUDITORIA"_s) +
                             u", 'VARGO_VEN', 'DISPONIBILIDADE_PRODUTO', :chave, :quando,"
                             " 'VENDEDOR_SUL', 'U', :valores)"_s,
                         {{u"chave"_s, double(row.key)},
                          {u"quando"_s, when.addSecs(60)},
                          {u"valores"_s, values}});
        }
    }

    // Entries waiting for the online accounting; a few do not balance, so posting them fails.
    void accounting()
    {
        BatchInsert entry(m_db, u"VARGO_FIS.LANCAMENTO_CONTABIL"_s,
                          {u"CHAVE"_s, u"CODIGO_EMPRESA"_s, u"DATA"_s, u"ESPECIE"_s, u"DOCUMENTO"_s,
                           u"VALOR_DEBITO"_s, u"VALOR_CREDITO"_s, u"HISTORICO"_s,
                           u"CONTABILIZADO"_s});
        static const QStringList kinds = {u"NF-e SAÍDA"_s, u"NF-e ENTRADA"_s, u"DUPLICATA"_s,
                                          u"BAIXA DE TÍTULO"_s};
        const QString longText =
            u"Rateio do frete da carga entre os centros de custo da expedição, da câmara fria e "
            "da logística de distribuição, com diferença de arredondamento entre o valor do "
            "conhecimento de transporte e a soma das parcelas lançadas por centro de custo, que "
            "precisa ser conferida pela contabilidade antes do fechamento do período."_s;
        int key = 0;
        for (const Company &c : m_companies) {
            for (int i = 0; i < 12; ++i) {
                const double value = m_random.between(1000, 900000) / 100.0;
                // Four entries are out of balance: the first three of company 1 and the first of
                // company 2. Companies 3 and 4 balance throughout.
                const bool unbalanced = (c.code == 1 && i < 3) || (c.code == 2 && i == 0);
                // The credit exceeds the debit by 0.01 to 50.00. Balanced entries reuse the same
                // double, so the two columns are exactly equal.
                const double credit =
                    unbalanced ? value + m_random.between(1, 5000) / 100.0 : value;
                // Values in braces are evaluated from left to right, so the document number uses
                // the key already incremented: entry 1 has document 100017. The long text goes
                // with the first entry of companies 1 and 2, the others have none.
                entry.add({double(++key), double(c.code), m_today.addDays(-m_random.between(0, 10)),
                           kinds[m_random.below(int(kinds.size()))],
                           QString::number(100000 + key * 17), value, credit,
                           unbalanced && i == 0 ? QVariant(longText) : QVariant(), 0.0});
            }
        }
        entry.flush();
    }

    // A quota to be brought up to date by the sold-amount procedure, with the three values it is
    // called with.
    struct Quota
    {
        int key;
        int company;
        QDate date;
    };
    // A product row of an ordinary quota. It carries the company's mode, so history() can tell
    // whether the quantity may be changed directly or has to follow from a distribution.
    struct ProductRow
    {
        int key;
        int quota;
        QString mode;
        Product product;
    };

    db::Database &m_db;
    DemoOptions m_options;
    // Shared by the steps except orderHistory, so each draw shifts the ones after it.
    Random m_random;
    QDate m_today;
    QString m_user;
    DemoSummary m_summary;
    std::vector<Company> m_companies;
    std::vector<Product> m_products;
    std::vector<Product> m_quotaProducts;
    // Times each description has been used, before the "TIPO" suffix.
    std::map<QString, int> m_names;
    std::map<int, std::vector<int>> m_regions;
    std::map<int, int> m_regionSector;
    // Items by campaign key, filled just for the first campaign of each company.
    std::map<int, std::vector<std::pair<Product, double>>> m_campaignItems;
    std::vector<Quota> m_quotas;
    std::vector<ProductRow> m_productRows;
};

} // namespace

// Exceptions from the database pass through to the caller.
DemoSummary fillDemoData(db::Database &db, const DemoOptions &options)
{
    return Generator(db, options).run();
}

} // namespace cota::erpdb
