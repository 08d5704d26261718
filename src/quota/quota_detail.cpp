/*
 * Shows one stock quota and stores what is typed into it, per product or per region or sector of
 * the focused product. The company's mode decides which grid takes typing. Product quantities wait
 * as cached edits in Q_Produto until the save pass rewrites them through m_store, while a region
 * or sector row is stored as soon as it is posted and is then summed into its product row. Both
 * paths use vDataCota as the day of the order book, so FormShow must set it first. What was stored
 * is committed by a save or when the form closes.
 */
#include "quota_detail.h"

#include "quota_list.h"

#include "db/database.h"
#include "db/display_format.h"
#include "db/error.h"
#include "db/query.h"
#include "services/dialogs.h"
#include "services/shared_routines.h"
#include "widgets/data_grid.h"
#include "widgets/date_edit.h"
#include "widgets/lookup_combo.h"
#include "widgets/progress_panel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

// These two patterns serve twice: formatos gives them to the fields for display, and valorExibido
// rounds through them. The save pass therefore compares the figures as the user sees them, and a
// change here changes the comparison too.
const auto FormatoQuantidade = u"###,###,##0"_s;
const auto FormatoPeso = u"###,###,##0.000"_s;
// light yellow of the columns a planner types into
const QColor CorEditavel(0xFF, 0xFF, 0x80);

// Matched by name in every data set of this screen. A numeric field named neither here nor in
// CamposPeso is left without a display format by formatos, so a new amount column has to be added
// to one of the lists.
const QStringList CamposQuantidade = {u"QUANTIDADE"_s,           u"QUANTIDADE_VENDA"_s,
                                      u"QUANTIDADE_DISPO"_s,     u"QUANTIDADE_CAMPANHA"_s,
                                      u"QUANTIDADE_INICIAL"_s,   u"VENDIDO"_s,
                                      u"QUANTIDADE_DISPONIVEL"_s};
const QStringList CamposPeso = {u"PESO"_s,           u"PESO_VENDA"_s,   u"PESO_DISPO"_s,
                                u"PESO_CAMPANHA"_s,  u"PESO_INICIAL"_s, u"PESO_VENDIDO"_s,
                                u"PESO_DISPONIVEL"_s};

// The region or the sector distribution of a product quota row.
struct Distribuicao
{
    // Joined into the SQL as text, since a table name cannot be a bound parameter. The values must
    // stay constants such as those in regiao() and setor(), not input.
    QString tabela;
    // Serves as a column in the statements and also as a field name in the distribution queries
    // and cds_Atualizacao, so the name has to be the same in all of them.
    QString area; // key column of the region or sector
};

const Distribuicao &regiao()
{
    static const Distribuicao d{u"VARGO_VEN.DISPONIBILIDADE_REGIAO"_s,
                                u"SEQUENCIAL_REGIAO_VENDA"_s};
    return d;
}

const Distribuicao &setor()
{
    static const Distribuicao d{u"VARGO_VEN.DISPONIBILIDADE_SETOR"_s, u"SEQUENCIAL_SETOR_VENDA"_s};
    return d;
}

// The products of a quota in one of the four layouts; every branch lists the quota products
// (finished goods of a material in use) of the chosen line (0: every line).
QStringList produtoSql()
{
    // The statement is assembled from shared pieces because UNION ALL matches columns by position:
    // each branch must give the same columns in the same order. The branch conditions on mode and
    // campaign exclude one another, so at most one branch returns rows for a given quota.
    const QString produtos =
        u"  FROM VARGO_VEN.PRODUTO PR"
        "  JOIN VARGO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL"
        "  LEFT JOIN VARGO_VEN.LINHA L ON L.SEQUENCIAL_LINHA = PR.SEQUENCIAL_LINHA"_s;
    const QString daCota =
        u" WHERE M.SITUACAO = 'D' AND M.TIPO_MATERIAL = 'P'"
        "   AND PR.SEQUENCIAL_LINHA = CASE WHEN :SEQUENCIAL_LINHA = 0 THEN PR.SEQUENCIAL_LINHA"
        "                                  ELSE :SEQUENCIAL_LINHA END"_s;
    // An outer join keeps products that have no quota row yet. They appear with quantity 0 and a
    // null ID_DISPONIBILIDADE_PRODUTO, which lets a planner type their first quota.
    const QString produtoDaCota =
        u"  LEFT JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
        "    ON DP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO"
        "   AND DP.ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA"_s;
    // what FIFO campaigns in force at the quota date (other than the quota's own) still
    // reserve, when the company deducts it
    const QString reserva =
        u"  LEFT JOIN (SELECT CI.SEQUENCIAL_PRODUTO,"
        "                    SUM(CI.QUANTIDADE_DISPONIVEL) QUANTIDADE,"
        "                    SUM(CI.QUANTIDADE_DISPONIVEL * COALESCE(PC.PESO_LIQUIDO, 0)) PESO"
        "               FROM VARGO_VEN.CAMPANHA_FIFO CF"
        "               JOIN VARGO_VEN.CAMPANHA_FIFO_ITEM CI ON CI.ID_CAMPANHA_FIFO = "
        "CF.ID_CAMPANHA_FIFO"
        "               JOIN VARGO_VEN.PRODUTO PC ON PC.SEQUENCIAL_PRODUTO = CI.SEQUENCIAL_PRODUTO"
        "               JOIN VARGO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = CF.CODIGO_EMPRESA"
        "              WHERE CF.CODIGO_EMPRESA = :CODIGO_EMPRESA"
        "                AND PA.FIFO_DESCONTAR_QTD_RESERVADA = 1"
        "                AND CF.ID_CAMPANHA_FIFO <> :ID_CAMPANHA_FIFO"
        "                AND :VIGENCIA_FINAL BETWEEN CF.DATA_VIGENCIA_INICIAL AND "
        "CF.DATA_VIGENCIA_FINAL"
        "              GROUP BY CI.SEQUENCIAL_PRODUTO"
        "             HAVING SUM(CI.QUANTIDADE_DISPONIVEL) > 0) RES"
        "    ON RES.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO"_s;
    // The quota key comes from the parameter and not from DP, because DP is null for a product
    // without a quota row. The CAST gives the bare parameter a numeric type in the select list.
    const QString chaves =
        u"       CAST(:ID_DISPONIBILIDADE_VENDA AS NUMERIC) ID_DISPONIBILIDADE_VENDA,"
        "       DP.ID_DISPONIBILIDADE_PRODUTO ID_DISPONIBILIDADE_PRODUTO, PR.DESCRICAO DESCRICAO,"
        "       PR.SEQUENCIAL_LINHA SEQUENCIAL_LINHA, L.DESCRICAO LINHA_DESCRICAO,"
        "       PR.SEQUENCIAL_PRODUTO SEQUENCIAL_PRODUTO"_s;
    const QString codigo = u"SELECT CAST(PR.CODIGO_PRODUTO AS NUMERIC) CODIGO_PRODUTO,"_s;
    // Switches a branch on for a single quota mode. Two ordinary branches with the same letter
    // would list every product twice.
    const auto modo = [](const QString &m) -> QString {
        return u"   AND CAST(:TIPO_COTACAO AS VARCHAR(20)) = '"_s + m + u'\'';
    };

    // The campaign column adds the amount stored with the quota to what other campaigns reserve,
    // and the balance deducts both. With a quota of 100, 30 sold, 10 stored for campaigns and 5
    // reserved, the campaign column shows 15 and the balance 100 - 30 - 10 - 5 = 55.
    const QString produtoComum =
        codigo +
        u"       COALESCE(DP.QUANTIDADE, 0) QUANTIDADE, COALESCE(DP.PESO, 0) PESO,"
        "       COALESCE(DP.QUANTIDADE_VENDA, 0) QUANTIDADE_VENDA,"
        "       COALESCE(DP.PESO_VENDA, 0) PESO_VENDA,"
        "       COALESCE(DP.QUANTIDADE_CAMPANHA, 0) + COALESCE(RES.QUANTIDADE, 0) "
        "QUANTIDADE_CAMPANHA,"
        "       COALESCE(DP.PESO_CAMPANHA, 0) + COALESCE(RES.PESO, 0) PESO_CAMPANHA,"
        "       COALESCE(DP.QUANTIDADE, 0) - COALESCE(DP.QUANTIDADE_VENDA, 0)"
        "         - COALESCE(DP.QUANTIDADE_CAMPANHA, 0) - COALESCE(RES.QUANTIDADE, 0) "
        "QUANTIDADE_DISPO,"
        "       COALESCE(DP.PESO, 0) - COALESCE(DP.PESO_VENDA, 0)"
        "         - COALESCE(DP.PESO_CAMPANHA, 0) - COALESCE(RES.PESO, 0) PESO_DISPO,"_s +
        chaves + produtos + produtoDaCota + reserva + daCota + modo(u"P"_s) +
        u"   AND :ID_CAMPANHA_FIFO = 0"_s;

    // a campaign quota lists only its own rows; its weight column is the row's alone
    const QString produtoCampanha =
        codigo +
        u"       COALESCE(DP.QUANTIDADE, 0) QUANTIDADE, COALESCE(DP.PESO, 0) PESO,"
        "       COALESCE(DP.QUANTIDADE_VENDA, 0) QUANTIDADE_VENDA,"
        "       COALESCE(DP.PESO_VENDA, 0) PESO_VENDA,"
        "       COALESCE(DP.QUANTIDADE_CAMPANHA, 0) + COALESCE(RES.QUANTIDADE, 0) "
        "QUANTIDADE_CAMPANHA,"
        "       COALESCE(DP.PESO_CAMPANHA, 0) PESO_CAMPANHA,"
        "       COALESCE(DP.QUANTIDADE, 0) - COALESCE(DP.QUANTIDADE_VENDA, 0)"
        "         - COALESCE(DP.QUANTIDADE_CAMPANHA, 0) - COALESCE(RES.QUANTIDADE, 0) "
        "QUANTIDADE_DISPO,"
        "       COALESCE(DP.PESO, 0) - COALESCE(DP.PESO_VENDA, 0)"
        "         - COALESCE(DP.PESO_CAMPANHA, 0) PESO_DISPO,"_s +
        chaves + produtos +
        u"  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
        "    ON DP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO"
        "   AND DP.ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA"
        "  JOIN VARGO_VEN.DISPONIBILIDADE_VENDA DV"
        "    ON DV.ID_DISPONIBILIDADE_VENDA = DP.ID_DISPONIBILIDADE_VENDA"
        "   AND DV.ID_CAMPANHA_FIFO = :ID_CAMPANHA_FIFO"_s +
        reserva + daCota + modo(u"P"_s) + u"   AND :ID_CAMPANHA_FIFO <> 0"_s;

    // in region or sector mode a product's quota is the sum of its distribution rows
    const auto distribuido = [&](const Distribuicao &d, const QString &m) -> QString {
        // The area rows are summed in a subquery before the join, so a product with several
        // regions still gives one line. Weights follow from the product's net weight and not from
        // DP. Areas of 40 and 60 with 10 and 20 sold and a net weight of 2.5 give quantity 100,
        // weight 250, sold 30, balance 70 and balance weight 175.
        return codigo +
               u"       COALESCE(DIST.QUANTIDADE, 0) QUANTIDADE,"
               "       COALESCE(DIST.QUANTIDADE, 0) * COALESCE(PR.PESO_LIQUIDO, 0) PESO,"
               "       COALESCE(DIST.VENDIDO, 0) QUANTIDADE_VENDA,"
               "       COALESCE(DIST.VENDIDO, 0) * COALESCE(PR.PESO_LIQUIDO, 0) PESO_VENDA,"
               "       0 QUANTIDADE_CAMPANHA, 0 PESO_CAMPANHA,"
               "       COALESCE(DIST.QUANTIDADE, 0) - COALESCE(DIST.VENDIDO, 0) QUANTIDADE_DISPO,"
               "       (COALESCE(DIST.QUANTIDADE, 0) - COALESCE(DIST.VENDIDO, 0))"
               "         * COALESCE(PR.PESO_LIQUIDO, 0) PESO_DISPO,"_s +
               chaves + produtos + produtoDaCota +
               u"  LEFT JOIN (SELECT D.ID_DISPONIBILIDADE_PRODUTO,"
               "                    SUM(COALESCE(D.QUANTIDADE_INICIAL, 0)) QUANTIDADE,"
               "                    SUM(COALESCE(D.VENDIDO, 0)) VENDIDO"
               "               FROM "_s +
               d.tabela +
               u" D"
               "               JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DD"
               "                 ON DD.ID_DISPONIBILIDADE_PRODUTO = D.ID_DISPONIBILIDADE_PRODUTO"
               "              WHERE DD.ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA"
               "              GROUP BY D.ID_DISPONIBILIDADE_PRODUTO) DIST"
               "    ON DIST.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO"_s +
               daCota + modo(m) + u"   AND :ID_CAMPANHA_FIFO = 0"_s;
    };

    // The ORDER BY stands after the last branch and so sorts the whole union. The product key
    // settles the order of products with equal descriptions, which keeps the rows in the same
    // sequence from one load to the next.
    return {produtoComum,
            u"UNION ALL"_s,
            produtoCampanha,
            u"UNION ALL"_s,
            distribuido(regiao(), u"R"_s),
            u"UNION ALL"_s,
            distribuido(setor(), u"S"_s),
            u"ORDER BY DESCRICAO, SEQUENCIAL_PRODUTO"_s};
}

// The amounts of one region (sector) row with their weights; rows are outer-joined, so an
// area without a row shows empty amounts.
QString distribuicaoColunas(const QString &alias)
{
    // The weights are derived from the net weight of the product that owns the row. An initial
    // quantity of 50 with 20 sold and a net weight of 1.5 gives a balance of 30, a balance weight
    // of 45 and an initial weight of 75.
    return u"       %1.QUANTIDADE_INICIAL, %1.QUANTIDADE_REALOCADA, %1.VENDIDO,"
           "       %1.QUANTIDADE_INICIAL - %1.VENDIDO QUANTIDADE_DISPONIVEL,"
           "       (%1.QUANTIDADE_INICIAL - %1.VENDIDO) * COALESCE(PR.PESO_LIQUIDO, 0) "
           "PESO_DISPONIVEL,"
           "       %1.QUANTIDADE_INICIAL * COALESCE(PR.PESO_LIQUIDO, 0) PESO_INICIAL,"
           "       %1.QUANTIDADE_REALOCADA * COALESCE(PR.PESO_LIQUIDO, 0) PESO_REALOCADO,"
           "       %1.VENDIDO * COALESCE(PR.PESO_LIQUIDO, 0) PESO_VENDIDO"_s.arg(alias);
}

QString distribuicaoJuncao(const Distribuicao &d, const QString &alias, const QString &area)
{
    // The product condition sits in the ON clause on purpose: in a WHERE clause it would drop each
    // region or sector that has no row for this product. DP and PR are joined behind the
    // distribution row only to reach the net weight.
    return u"  LEFT JOIN %1 %2"
           "    ON %2.%3 = %4.%3"
           "   AND %2.ID_DISPONIBILIDADE_PRODUTO = :ID_DISPONIBILIDADE_PRODUTO"
           "  LEFT JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
           "    ON DP.ID_DISPONIBILIDADE_PRODUTO = %2.ID_DISPONIBILIDADE_PRODUTO"
           "  LEFT JOIN VARGO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"_s
               .arg(d.tabela, alias, d.area, area);
}

// Each column starts read-only. layoutModo later opens the single quantity column that the quota
// mode lets the user type into, so a column added here cannot be edited unless it is opened there
// too.
widgets::GridColumn coluna(const QString &field, const QString &caption, int band,
                           bool visible = true, int width = 0)
{
    widgets::GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.band = band;
    c.readOnly = true;
    c.visible = visible;
    c.width = width;
    return c;
}

// The band numbers 0 to 3 are positions in the band list the constructor sets for both
// distribution grids, so the two must change together. The key column is present but hidden.
QList<widgets::GridColumn> colunasDistribuicao(const QString &chave)
{
    return {coluna(u"NOME"_s, u"Nome"_s, 0, true, 160),
            coluna(chave, chave, 0, false),
            coluna(u"QUANTIDADE_INICIAL"_s, u"Qtde."_s, 1, true, 70),
            coluna(u"PESO_INICIAL"_s, u"Peso"_s, 1, true, 80),
            coluna(u"VENDIDO"_s, u"Qtde."_s, 2, true, 70),
            coluna(u"PESO_VENDIDO"_s, u"Peso"_s, 2, true, 80),
            coluna(u"QUANTIDADE_DISPONIVEL"_s, u"Qtde."_s, 3, true, 70),
            coluna(u"PESO_DISPONIVEL"_s, u"Peso"_s, 3, true, 80)};
}

// A null data set counts as not being edited, so callers need no check of their own.
bool editando(const db::DataSet *ds)
{
    return ds &&
           (ds->state() == db::DataSet::State::Edit || ds->state() == db::DataSet::State::Insert);
}

void formatos(db::DataSet &ds)
{
    for (int i = 0; i < ds.fieldCount(); ++i) {
        db::Field &f = ds.field(i);
        if (CamposQuantidade.contains(f.name(), Qt::CaseInsensitive))
            f.setDisplayFormat(FormatoQuantidade);
        else if (CamposPeso.contains(f.name(), Qt::CaseInsensitive))
            f.setDisplayFormat(FormatoPeso);
    }
}

// A value as the grid shows it, read back as a number: a quantity arrives rounded to a whole
// number, a weight to three decimals. Empty or unreadable text is an error.
double valorExibido(const QVariant &value, const QString &format)
{
    // The same locale writes the text and reads it back, otherwise the separators would be
    // misread. Group separators are taken out before parsing. With the quantity pattern 12.6
    // becomes "13" and returns as 13; a weight of 1234.5678 returns as 1234.568.
    const QLocale locale;
    QString text = db::displayText(value, format, locale);
    text.remove(locale.groupSeparator());
    bool ok = false;
    const double number = locale.toDouble(text, &ok);
    if (!ok)
        throw db::DbError(u"'%1' não é um valor numérico válido"_s.arg(text));
    return number;
}

// Runs body, then final also when body fails; the error goes on after final.
template<typename Body, typename Final> void comFinal(Body &&body, Final &&final)
{
    // The second call of final stands outside the try, so it cannot run twice when it fails
    // itself. On the error path final should not throw, because its exception would take the place
    // of the one being passed on.
    try {
        body();
    } catch (...) {
        final();
        throw;
    }
    final();
}

// Null and 0 are one and the same to the callers. An ordinary quota's null campaign becomes the 0
// that the product query tests for, and a product without a quota row gets the key 0.
double numero(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

// The passes append to the set right after this call, so it has to be created again and not merely
// closed.
void esvazia(db::DataSet &ds)
{
    ds.close();
    ds.createDataSet();
}

// The column of a grid showing a field; fields are shown by every grid of this screen.
int col(const widgets::DataGrid *grid, const QString &field)
{
    return grid->columnOfField(field);
}

} // namespace

// The dialog shows the caller's data set itself and keeps no rows of its own, so it lists whatever
// the latest pass left in cds_Inconsistencias.
TF_CotaEstoqueComercialPlanilhaItens::TF_CotaEstoqueComercialPlanilhaItens(QWidget *owner,
                                                                           db::DataSet *itens)
    : QDialog(owner)
    , grdItens(new widgets::DataGrid(this))
{
    setObjectName(u"F_CotaEstoqueComercialPlanilhaItens"_s);
    setWindowTitle(u"Itens da Planilha"_s);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setDataSet(itens);
    grdItens->setColumns({coluna(u"CODIGO_PRODUTO"_s, u"Código Produto"_s, 0, true, 120),
                          coluna(u"QUANTIDADE"_s, u"Quantidade"_s, 1, true, 120),
                          coluna(u"PESO"_s, u"Peso"_s, 1, true, 120),
                          coluna(u"QUANTIDADE_VENDA"_s, u"Quantidade"_s, 2, true, 120),
                          coluna(u"PESO_VENDA"_s, u"Peso"_s, 2, true, 120)});
    // Bands are addressed by position: 0, 1 and 2 in the column list above refer to this order.
    grdItens->setBands({{QString()}, {u"Informado"_s}, {u"Vendido"_s}});
    grdItens->setReadOnly(true);
    grdItens->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grdItens);
    resize(886, 528);
}

// m_store takes its database from Q_Produto. Members are initialised in the order of their
// declaration, so the class has to declare Q_Produto before m_store.
TF_CotaEstoqueComercialDetalhe::TF_CotaEstoqueComercialDetalhe(TF_CotaEstoqueComercial *list)
    : forms::TF_DetailGrid5(list)
    , Q_Parametros(new db::Query(this))
    , Q_VerificaCotaPosterior(new db::Query(this))
    , Q_Produto(new db::Query(this))
    , Q_RegiaoVenda(new db::Query(this))
    , Q_SetorVenda(new db::Query(this))
    , Q_LinhaProduto(new db::Query(this))
    , cds_Inconsistencias(new db::DataSet(this))
    , cds_Atualizacao(new db::DataSet(this))
    , m_list(list)
    , m_store(Q_Produto->database())
{
    setObjectName(u"F_CotaEstoqueComercialDetalhe"_s);
    setWindowTitle(u"Cota Estoque Comercial Detalhe"_s);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    btnImportar = addToolButton(u"btnImportar"_s, 75, 26);
    btnImportar->setText(u"&Importar"_s);
    btnImportar->setToolTip(u"Importar planilha do Excel"_s);
    btnExportar = addToolButton(u"btnExportar"_s, 75, 26);
    btnExportar->setText(u"Exportar"_s);
    btnHistorico = addToolButton(u"btnHistorico"_s, 130, 26);
    btnHistorico->setText(u"&Histórico Alteração"_s);
    btnVisualizar = addToolButton(u"btnVisualizar"_s, 75, 26);
    btnVisualizar->setText(u"&Visualizar"_s);
    // Stays hidden until a pass has put rows into cds_Inconsistencias; FormShow hides it again for
    // each quota shown.
    btnVisualizar->hide();
    connect(btnVisualizar, &QToolButton::clicked, this,
            forms::guarded([this] { btnVisualizarClick(); }));

    // header
    const auto readOnlyEdit = [](QWidget *parent, const QString &name, int width) {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setMinimumWidth(width);
        return edit;
    };
    PnCabecalho = new QFrame(this);
    PnCabecalho->setObjectName(u"PnCabecalho"_s);
    auto *header = new QHBoxLayout(PnCabecalho);
    lblCodigo = new QLabel(u"Código"_s, PnCabecalho);
    edtCodigo = readOnlyEdit(PnCabecalho, u"edtCodigo"_s, 80);
    lblEmpresa = new QLabel(u"Empresa"_s, PnCabecalho);
    edtEmpresa = readOnlyEdit(PnCabecalho, u"edtEmpresa"_s, 300);
    edtEmpresa->setEnabled(false);
    lblData = new QLabel(u"Data"_s, PnCabecalho);
    edtData = new widgets::DateEdit(PnCabecalho);
    edtData->setObjectName(u"edtData"_s);
    edtData->setFixedWidth(100);
    lblData->setBuddy(edtData);
    for (QWidget *w : std::initializer_list<QWidget *>{lblCodigo, edtCodigo, lblEmpresa, edtEmpresa,
                                                       lblData, edtData})
        header->addWidget(w);
    header->addStretch();
    body()->addWidget(PnCabecalho);

    PnCampanha = new QFrame(this);
    PnCampanha->setObjectName(u"PnCampanha"_s);
    auto *campaign = new QHBoxLayout(PnCampanha);
    lblCampanha = new QLabel(u"Campanha FIFO"_s, PnCampanha);
    edtCampanha = readOnlyEdit(PnCampanha, u"edtCampanha"_s, 300);
    edtCampanha->setEnabled(false);
    campaign->addWidget(lblCampanha);
    campaign->addWidget(edtCampanha);
    campaign->addStretch();
    body()->addWidget(PnCampanha);

    // products, and the distribution of the focused product on the right
    auto *areas = new QHBoxLayout;
    body()->addLayout(areas, 1);
    gbProdutos = new QGroupBox(u"Produtos"_s, this);
    gbProdutos->setObjectName(u"gbProdutos"_s);
    areas->addWidget(gbProdutos, 5);
    auto *produtos = new QVBoxLayout(gbProdutos);
    Panel1 = new QFrame(gbProdutos);
    Panel1->setObjectName(u"Panel1"_s);
    auto *filtros = new QHBoxLayout(Panel1);
    filtros->setContentsMargins(4, 2, 4, 2);
    filtros->setSpacing(10);
    ckbFiltrarLinha = new QCheckBox(u"Filtrar Linha"_s, Panel1);
    ckbFiltrarLinha->setObjectName(u"ckbFiltrarLinha"_s);
    cmbLinhaProduto = new widgets::LookupCombo(Panel1);
    cmbLinhaProduto->setObjectName(u"cmbLinhaProduto"_s);
    cmbLinhaProduto->setMaximumWidth(400); // the bar keeps the line list at most this wide
    cmbLinhaProduto->setMinimumWidth(200);
    ckbFiltrosDinamicos = new QCheckBox(u"Ativar os filtros dinâmicos da grade de dados"_s, Panel1);
    ckbFiltrosDinamicos->setObjectName(u"ckbFiltrosDinamicos"_s);
    filtros->addWidget(ckbFiltrarLinha);
    filtros->addWidget(cmbLinhaProduto, 1);
    filtros->addWidget(ckbFiltrosDinamicos);
    filtros->addStretch();
    produtos->addWidget(Panel1);
    grdProdutos = new widgets::DataGrid(gbProdutos);
    grdProdutos->setObjectName(u"grdProdutos"_s);
    produtos->addWidget(grdProdutos, 1);
    pnlAguarde = new widgets::ProgressPanel(gbProdutos);
    pnlAguarde->setObjectName(u"pnlAguarde"_s);
    pnlAguarde->setStyleSheet(u"#pnlAguarde { background: #d3d3d3; }"_s);

    rgGrupoRegiaoSetor = new QGroupBox(u"Região Venda"_s, this);
    rgGrupoRegiaoSetor->setObjectName(u"rgGrupoRegiaoSetor"_s);
    areas->addWidget(rgGrupoRegiaoSetor, 3);
    auto *distribuicao = new QVBoxLayout(rgGrupoRegiaoSetor);
    grdRegiaoVenda = new widgets::DataGrid(rgGrupoRegiaoSetor);
    grdRegiaoVenda->setObjectName(u"grdRegiaoVenda"_s);
    grdSetorVenda = new widgets::DataGrid(rgGrupoRegiaoSetor);
    grdSetorVenda->setObjectName(u"grdSetorVenda"_s);
    distribuicao->addWidget(grdRegiaoVenda);
    distribuicao->addWidget(grdSetorVenda);

    // queries
    Q_Parametros->setObjectName(u"Q_Parametros"_s);
    Q_Parametros->setSql(QStringList{
        u"select p.cota_estoque_segmentar, p.tipo_validacao_cota"_s,
        u"  from vargo_ven.parametros p"_s,
        u" where p.codigo_empresa = :codigo_empresa"_s,
    });
    // The expression for the server's date differs between databases, so it comes from the dialect
    // of the open connection.
    const db::Dialect dialect = Q_Produto->database().dialect();
    Q_VerificaCotaPosterior->setObjectName(u"Q_VerificaCotaPosterior"_s);
    // A returned row means the quota may only be read. Where the validation is not 'D', any later
    // ordinary quota of the company locks this one: the quota of the 10th is locked by one of the
    // 12th. With 'D' only the quota's own day counts, and the 10th is locked once the server's
    // date is the 11th. max() gives a null row even when nothing matches, so the outer condition
    // on MAIOR_DATA is what lets the result be empty.
    Q_VerificaCotaPosterior->setSql(QStringList{
        u"SELECT * FROM ("_s,
        u"SELECT max(dv.data) maior_data"_s,
        u"  FROM vargo_ven.disponibilidade_venda dv, vargo_ven.parametros p"_s,
        u" WHERE dv.codigo_empresa = :codigo_empresa"_s,
        u"   AND p.codigo_empresa = dv.codigo_empresa"_s,
        u"   AND dv.id_campanha_fifo IS NULL"_s,
        u"   AND dv.data > :data"_s,
        u"   AND p.tipo_validacao_cota <> 'D'"_s,
        u"UNION"_s,
        u"SELECT max(dv.data) maior_data"_s,
        u"  FROM vargo_ven.disponibilidade_venda dv, vargo_ven.parametros p"_s,
        u" WHERE dv.codigo_empresa = :codigo_empresa"_s,
        u"   AND p.codigo_empresa = dv.codigo_empresa"_s,
        u"   AND dv.id_campanha_fifo IS NULL"_s,
        u"   AND dv.id_disponibilidade_venda = :id_disponibilidade_venda"_s,
        u"   AND dv.data < "_s + dialect.serverDate(),
        u"   AND p.tipo_validacao_cota = 'D'"_s,
        u") POSTERIOR WHERE MAIOR_DATA IS NOT NULL"_s,
    });
    Q_Produto->setObjectName(u"Q_Produto"_s);
    Q_Produto->setSql(produtoSql());
    // Posted product rows stay in memory until commitUpdates. Meanwhile updatesPending() tells the
    // reload, the line filter and B_NovoClick that there is something to save first.
    Q_Produto->setCachedUpdates(true);
    // The header values are bound at every open, so a caller only has to set the mode and the line
    // itself.
    Q_Produto->events.beforeOpen = [this](db::DataSet &) { Q_ProdutoBeforeOpen(); };
    Q_Produto->events.afterOpen = [](db::DataSet &ds) { formatos(ds); };
    // The post must happen before the cursor moves, because distribuicaoBeforePost takes the
    // product key from the current row of Q_Produto. After the move the typed amount would be
    // stored for the next product.
    Q_Produto->events.beforeScroll = [this](db::DataSet &) {
        // a distribution row being typed belongs to the product it was typed for
        for (db::Query *q : {Q_RegiaoVenda, Q_SetorVenda}) {
            if (editando(q))
                q->post();
        }
    };
    // The flag suppresses the reload while the list is being opened, and also while
    // AtualizaTotaisProduto edits the product row. In the second case the distribution query is in
    // the middle of a post, and reopening it would close it under that post.
    Q_Produto->events.afterScroll = [this](db::DataSet &) {
        if (!abrindoQueryProduto)
            abreDistribuicao();
    };
    Q_Produto->events.beforePost = [this](db::DataSet &) { Q_ProdutoBeforePost(); };

    Q_RegiaoVenda->setObjectName(u"Q_RegiaoVenda"_s);
    // The list starts from the visible regions and joins the stored amounts to them, so a region
    // without a quota is offered for typing too.
    Q_RegiaoVenda->setSql(u"SELECT RV.SEQUENCIAL_REGIAO_VENDA, RV.NOME,"_s +
                          distribuicaoColunas(u"DR"_s) + u" FROM ("_s +
                          m_store.visibleRegions(false) + u") RV"_s +
                          distribuicaoJuncao(regiao(), u"DR"_s, u"RV"_s) + u" ORDER BY RV.NOME"_s);
    Q_SetorVenda->setObjectName(u"Q_SetorVenda"_s);
    // Sectors are found through the regions the user can see. The IN test lists a sector once even
    // when several of those regions belong to it.
    Q_SetorVenda->setSql(
        u"SELECT SV.SEQUENCIAL_SETOR_VENDA, SV.NOME,"_s + distribuicaoColunas(u"DS"_s) +
        u" FROM VARGO_FIN.SETOR_VENDA SV"_s + distribuicaoJuncao(setor(), u"DS"_s, u"SV"_s) +
        u" WHERE SV.SEQUENCIAL_SETOR_VENDA IN (SELECT V.SEQUENCIAL_SETOR_VENDA FROM ("_s +
        m_store.visibleRegions(true) +
        u") V)"
        " ORDER BY SV.NOME"_s);
    for (db::Query *q : {Q_RegiaoVenda, Q_SetorVenda}) {
        // distribuicaoBeforePost writes the row through m_store, so the post itself only has to
        // update the row held in memory, including its calculated columns.
        q->setCachedUpdates(true);
        q->events.afterOpen = [](db::DataSet &ds) { formatos(ds); };
    }
    Q_RegiaoVenda->events.beforePost = [this](db::DataSet &) { distribuicaoBeforePost(true); };
    Q_SetorVenda->events.beforePost = [this](db::DataSet &) { distribuicaoBeforePost(false); };
    for (auto [q, grid] :
         {std::pair{Q_RegiaoVenda, grdRegiaoVenda}, std::pair{Q_SetorVenda, grdSetorVenda}}) {
        // the next row of the same grid after one was accepted
        q->events.afterPost = [this, grid](db::DataSet &ds) {
            const int posted = ds.recNo();
            // The move is queued because the post is still running when this event fires. By the
            // time it is delivered the user may have gone to another row or begun typing again;
            // comparing the row number and the edit state leaves the cursor alone in those cases.
            // With the grid as context object, Qt drops the call if the grid has been destroyed.
            QMetaObject::invokeMethod(
                grid,
                [grid, posted] {
                    db::DataSet *d = grid->dataSet();
                    if (d && d->isActive() && d->recNo() == posted && !editando(d))
                        forms::runHandler([d] { d->next(); });
                },
                Qt::QueuedConnection);
        };
    }
    Q_LinhaProduto->setObjectName(u"Q_LinhaProduto"_s);
    Q_LinhaProduto->setSql(QStringList{
        u"select l.sequencial_linha, l.descricao"_s,
        u"  from vargo_ven.linha l"_s,
        u" where l.ativado = 1"_s,
        u" order by l.descricao"_s,
    });
    cmbLinhaProduto->setListSource(Q_LinhaProduto, u"sequencial_linha"_s, u"descricao"_s);

    cds_Inconsistencias->setObjectName(u"cds_Inconsistencias"_s);
    // One layout serves product and area rows. The product pass fills the campaign figures and the
    // area pass the description and a region or sector key; fields that a pass does not name are
    // left unset.
    cds_Inconsistencias->defineFields({
        {u"CODIGO_PRODUTO"_s, db::FieldType::Number},
        {u"QUANTIDADE"_s, db::FieldType::Number},
        {u"PESO"_s, db::FieldType::Number},
        {u"QUANTIDADE_VENDA"_s, db::FieldType::Number},
        {u"PESO_VENDA"_s, db::FieldType::Number},
        {u"SEQUENCIAL_REGIAO_VENDA"_s, db::FieldType::Number},
        {u"NOME_REGIAO_VENDA"_s, db::FieldType::Text},
        {u"SEQUENCIAL_SETOR_VENDA"_s, db::FieldType::Number},
        {u"NOME_SETOR_VENDA"_s, db::FieldType::Text},
        {u"DESCRICAO_PRODUTO"_s, db::FieldType::Text},
        {u"QUANTIDADE_CAMPANHA"_s, db::FieldType::Number},
        {u"PESO_CAMPANHA"_s, db::FieldType::Number},
    });
    cds_Inconsistencias->createDataSet();
    formatos(*cds_Inconsistencias);
    cds_Atualizacao->setObjectName(u"cds_Atualizacao"_s);
    // A work list: each pass first gathers here what it is going to write and touches the stored
    // rows only afterwards. Just one of the two area keys is filled, and neither is for product
    // rows.
    cds_Atualizacao->defineFields({
        {u"SEQUENCIAL_PRODUTO"_s, db::FieldType::Number},
        {u"SEQUENCIAL_REGIAO_VENDA"_s, db::FieldType::Number},
        {u"SEQUENCIAL_SETOR_VENDA"_s, db::FieldType::Number},
        {u"QTDE_COTA"_s, db::FieldType::Number},
        {u"PESO_COTA"_s, db::FieldType::Number},
        {u"QTDE_CAMPANHA"_s, db::FieldType::Number},
        {u"PESO_CAMPANHA"_s, db::FieldType::Number},
    });
    cds_Atualizacao->createDataSet();

    // grids
    grdProdutos->setDataSet(Q_Produto);
    // The number after each caption is the band's position in the setBands call below. layoutModo
    // refers to the last band as 4, so inserting a band means changing the numbers there as well.
    grdProdutos->setColumns({
        coluna(u"CODIGO_PRODUTO"_s, u"Produto"_s, 0, true, 70),
        coluna(u"DESCRICAO"_s, u"Descrição"_s, 0, true, 260),
        coluna(u"ID_DISPONIBILIDADE_PRODUTO"_s, u"ID_DISPONIBILIDADE_PRODUTO"_s, 0, false),
        coluna(u"SEQUENCIAL_PRODUTO"_s, u"SEQUENCIAL_PRODUTO"_s, 0, false),
        coluna(u"QUANTIDADE"_s, u"Quantidade"_s, 1, true, 80),
        coluna(u"PESO"_s, u"Peso"_s, 1, true, 90),
        coluna(u"QUANTIDADE_CAMPANHA"_s, u"Quantidade"_s, 2, true, 80),
        coluna(u"PESO_CAMPANHA"_s, u"Peso"_s, 2, true, 90),
        coluna(u"QUANTIDADE_VENDA"_s, u"Quantidade"_s, 3, true, 80),
        coluna(u"PESO_VENDA"_s, u"Peso"_s, 3, true, 90),
        coluna(u"QUANTIDADE_DISPO"_s, u"Quantidade"_s, 4, true, 80),
        coluna(u"PESO_DISPO"_s, u"Peso"_s, 4, true, 90),
    });
    grdProdutos->setBands(
        {{QString()}, {u"Cota Estoque"_s}, {u"Campanha"_s}, {u"Vendido"_s}, {u"Disponível"_s}});
    grdRegiaoVenda->setDataSet(Q_RegiaoVenda);
    grdRegiaoVenda->setColumns(colunasDistribuicao(u"SEQUENCIAL_REGIAO_VENDA"_s));
    grdSetorVenda->setDataSet(Q_SetorVenda);
    grdSetorVenda->setColumns(colunasDistribuicao(u"SEQUENCIAL_SETOR_VENDA"_s));
    for (widgets::DataGrid *grid : {grdRegiaoVenda, grdSetorVenda})
        grid->setBands({{QString()}, {u"Cota Estoque"_s}, {u"Vendido"_s}, {u"Disponível"_s}});
    // The test uses the rounded figure on display and not the stored one: a balance of -0.3 rounds
    // to zero and is not red, while -0.7 rounds to -1 and is. A null or unreadable balance leaves
    // the row in the grid's default colour.
    const auto negativo = [](widgets::DataGrid *grid, const QString &campo) {
        // the whole row is red while its available balance is negative
        grid->setTextColorHook([grid, campo](int row, int) -> std::optional<QColor> {
            db::DataSet *ds = grid->dataSet();
            const db::Field *f = ds ? ds->findField(campo) : nullptr;
            if (!f)
                return std::nullopt;
            const QVariant v = ds->valueAt(row, f->index());
            if (!v.isValid() || v.isNull())
                return std::nullopt;
            try {
                return valorExibido(v, f->displayFormat()) < 0 ? QColor(Qt::red)
                                                               : QColor(Qt::black);
            } catch (const std::exception &) {
                return std::nullopt;
            }
        });
    };
    negativo(grdProdutos, u"QUANTIDADE_DISPO"_s);
    negativo(grdRegiaoVenda, u"QUANTIDADE_DISPONIVEL"_s);
    negativo(grdSetorVenda, u"QUANTIDADE_DISPONIVEL"_s);
    for (widgets::DataGrid *grid : {grdProdutos, grdRegiaoVenda, grdSetorVenda}) {
        grid->setPostOnEdit(true);
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint &pos) { abreMenuGrade(grid, pos); });
    }
    grdRegiaoVenda->setColumnsFitGrid(true);
    grdSetorVenda->setColumnsFitGrid(true);

    // the grids' menu offers only "Expandir Grade" here, which does nothing
    Adiciona1->setVisible(false);
    Modifica1->setVisible(false);
    Exclui1->setVisible(false);
    auto *expandir = PopupMenu2->addAction(u"Expandir Grade"_s);
    expandir->setObjectName(u"Expandir1"_s);

    // clicked fires for the user only, so the setChecked(false) in FormShow does not start the
    // handler, which would save and change filters.
    connect(ckbFiltrarLinha, &QCheckBox::clicked, this,
            forms::guarded([this] { ckbFiltrarLinhaClick(); }));
    // Here toggled is used because ckbFiltrarLinhaClick switches this box from code and relies on
    // the reload that follows.
    connect(ckbFiltrosDinamicos, &QCheckBox::toggled, this,
            forms::guarded([this] { ckbFiltrosDinamicosClick(); }));
    // activated reports choices made by the user, so setting the key from code does not reload the
    // products.
    connect(cmbLinhaProduto, &QComboBox::activated, this,
            forms::guarded([this] { cmbLinhaProdutoCloseUp(); }));
    connect(edtData, &QLineEdit::editingFinished, this, [this] { dataParaRegistro(); });

    F_PlanilhaItens = new TF_CotaEstoqueComercialPlanilhaItens(this, cds_Inconsistencias);
    FirstTabField = edtData;
    resize(1100, 650);
}

TF_CotaEstoqueComercialDetalhe::~TF_CotaEstoqueComercialDetalhe() = default;

// Gives an empty text when the parameters are closed or the company has none. layoutModo treats
// everything that does not begin with R or S as a quota per product, and so takes that case too.
QString TF_CotaEstoqueComercialDetalhe::modoCota() const
{
    if (!Q_Parametros->isActive() || Q_Parametros->isEmpty())
        return {};
    return Q_Parametros->value(u"cota_estoque_segmentar"_s).toString();
}

bool TF_CotaEstoqueComercialDetalhe::cabecalhoEditando() const
{
    return editando(MainTable);
}

// Editors are closed first, as text still being typed is not yet in the data sets. The
// distribution queries are posted before Q_Produto because posting an area row rewrites the totals
// of its product row; the other way round, that row would change again after its own post.
void TF_CotaEstoqueComercialDetalhe::aceitaEdicoes()
{
    for (widgets::DataGrid *grid : {grdRegiaoVenda, grdSetorVenda, grdProdutos})
        grid->commitEditor();
    for (db::Query *q : {Q_RegiaoVenda, Q_SetorVenda, Q_Produto}) {
        if (editando(q))
            q->post();
    }
}

// The callers run this before they write product or area rows, because those rows refer to the
// header's key.
void TF_CotaEstoqueComercialDetalhe::gravaCabecalho()
{
    Grava();
    Altera();
}

// Joins a transaction that is already open and marks only one begun here as its own. done() looks
// at that mark, so it leaves a transaction begun elsewhere to whoever started it.
void TF_CotaEstoqueComercialDetalhe::iniciaTransacao()
{
    db::Database &db = Q_Produto->database();
    if (!db.inTransaction()) {
        db.startTransaction();
        m_transacaoPropria = true;
    }
}

// The order of the steps matters. The parameters give the mode and the validation, the date check
// sets m_somenteLeitura, layoutModo reads both, and only then are the products loaded with that
// mode. The distribution follows last because it needs a current product.
void TF_CotaEstoqueComercialDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    db::DataSet &header = *MainTable;
    edtCodigo->setText(header.fieldByName(u"Código"_s).asString());
    const db::Query &companies = *m_list->Q_Empresa;
    edtEmpresa->setText(companies.isActive() && !companies.isEmpty()
                            ? companies.value(u"razao_social"_s).toString()
                            : QString());
    edtData->setDate(header.fieldByName(u"Data"_s).asDate());
    edtCampanha->setText(header.value(u"Campanha"_s).toString());

    setWindowState(windowState() | Qt::WindowMaximized);
    // The filter state left by the quota shown before is reset ahead of CarregaProdutos(true),
    // which would otherwise apply it again.
    filtrosDinamicosAtivos = false;
    filtroLinhaAtivo = false;
    AtivaFiltrosGrade(false);
    ckbFiltrarLinha->setChecked(false);
    cmbLinhaProduto->setKeyValue(0);
    linhaSelecionada = 0;

    Q_Parametros->close();
    Q_Parametros->setParam(u"codigo_empresa"_s, header.value(u"Empresa"_s));
    Q_Parametros->open();
    const QString validacao = Q_Parametros->isEmpty()
                                  ? QString()
                                  : Q_Parametros->value(u"tipo_validacao_cota"_s).toString();
    // The day whose orders count as sold, handed to every store call on this screen. For a quota
    // of the 15th opened on the 12th it is the 15th when the validation is 'D' and the 12th
    // otherwise.
    vDataCota = validacao == u"D"_s ? QDateTime(header.fieldByName(u"Data"_s).asDate(), QTime(0, 0))
                                    : QDateTime(services::DataHoraServidor().date(), QTime(0, 0));

    Q_VerificaCotaPosterior->close();
    Q_VerificaCotaPosterior->setParam(u"codigo_empresa"_s, header.value(u"Empresa"_s));
    Q_VerificaCotaPosterior->setParam(u"data"_s, header.fieldByName(u"Data"_s).asDate());
    Q_VerificaCotaPosterior->setParam(u"id_disponibilidade_venda"_s, header.value(u"Código"_s));
    Q_VerificaCotaPosterior->open();
    // The query returns a row only when a reason to lock the quota exists, so its emptiness alone
    // decides.
    m_somenteLeitura = !Q_VerificaCotaPosterior->isEmpty();
    B_Grava->setEnabled(!m_somenteLeitura);
    btnImportar->setEnabled(!m_somenteLeitura);

    layoutModo();

    QCoreApplication::processEvents();
    esvazia(*cds_Inconsistencias);
    esvazia(*cds_Atualizacao);
    btnVisualizar->hide();

    CarregaProdutos(true);

    // The date can be typed only for a quota being inserted. dataParaRegistro applies the same
    // condition before it writes to the record.
    edtData->setEnabled(header.state() == db::DataSet::State::Insert);
    abreDistribuicao();
    // Comes after the load because CarregaProdutos may save pending edits, and that save ends with
    // a commit and clears the mark of an own transaction.
    iniciaTransacao();

    const bool campanha = header.value(u"ID_CAMPANHA_FIFO"_s).isValid() &&
                          !header.value(u"ID_CAMPANHA_FIFO"_s).isNull();
    PnCampanha->setVisible(campanha);
    if (campanha) {
        // quotas of a campaign are kept by the campaign: nothing here may change them
        m_somenteLeitura = true;
        for (QToolButton *b : {B_Grava, B_Novo, btnImportar, btnExportar})
            b->setEnabled(false);
        // layoutModo has already run and may have opened this column by the date rule alone, so it
        // has to be closed again here.
        grdProdutos->setColumnEditable(col(grdProdutos, u"QUANTIDADE"_s), false);
        for (widgets::DataGrid *grid : {grdProdutos, grdRegiaoVenda, grdSetorVenda})
            grid->setReadOnly(true);
    }
}

void TF_CotaEstoqueComercialDetalhe::layoutModo()
{
    // Only the first letter counts. Everything except R and S takes the layout of a quota per
    // product, which has no distribution grid.
    const QString modo = modoCota().left(1);
    const int quantidade = col(grdProdutos, u"QUANTIDADE"_s);
    const int disponivel = 4; // band "Disponível"
    if (modo != u"R"_s && modo != u"S"_s) {
        Q_RegiaoVenda->close();
        Q_SetorVenda->close();
        rgGrupoRegiaoSetor->hide();
        if (m_somenteLeitura)
            grdProdutos->setColumnEditable(quantidade, false);
        else
            grdProdutos->setColumnEditable(quantidade, true, CorEditavel);
        // The balance is displayed only while the quota can still be changed.
        grdProdutos->setBandVisible(disponivel, !m_somenteLeitura);
        grdProdutos->setColumnsFitGrid(true);
        return;
    }
    rgGrupoRegiaoSetor->show();
    // With areas, a product's quantity is the sum of its area rows and is overwritten by
    // AtualizaTotaisProduto after each of them is posted, so typing into it would not last.
    grdProdutos->setColumnEditable(quantidade, false);
    grdProdutos->setBandVisible(disponivel, false);
    grdProdutos->setColumnsFitGrid(false);
    const bool porRegiao = modo == u"R"_s;
    rgGrupoRegiaoSetor->setTitle(porRegiao ? u"Região Venda"_s : u"Setor Venda"_s);
    grdRegiaoVenda->setVisible(porRegiao);
    grdSetorVenda->setVisible(!porRegiao);
    widgets::DataGrid *grid = porRegiao ? grdRegiaoVenda : grdSetorVenda;
    const int inicial = col(grid, u"QUANTIDADE_INICIAL"_s);
    if (m_somenteLeitura)
        grid->setColumnEditable(inicial, false);
    else
        grid->setColumnEditable(inicial, true, CorEditavel);
}

void TF_CotaEstoqueComercialDetalhe::abreDistribuicao()
{
    const QString modo = modoCota().left(1);
    // A quota per product has no distribution query to open, and the null pointer ends the method
    // on the next line.
    db::Query *q = modo == u"R"_s ? Q_RegiaoVenda : modo == u"S"_s ? Q_SetorVenda : nullptr;
    if (!q)
        return;
    // a distribution row still being typed is accepted before the list follows the product
    if (editando(q))
        q->post();
    q->close();
    const QVariant produto = Q_Produto->isActive() && !Q_Produto->isEmpty()
                                 ? Q_Produto->value(u"ID_DISPONIBILIDADE_PRODUTO"_s)
                                 : QVariant();
    // An empty product list or a product without a quota row gives 0. The outer join then finds no
    // amounts, and the areas are listed with empty figures, ready for a first quota.
    q->setParam(u"ID_DISPONIBILIDADE_PRODUTO"_s, numero(produto));
    if (q == Q_SetorVenda)
        q->setParam(u"CODIGO_EMPRESA"_s, MainTable->value(u"Empresa"_s));
    q->open();
    q->first();
}

bool TF_CotaEstoqueComercialDetalhe::AtivaFiltrosGrade(bool Valor)
{
    // Filters are removed before filtering is switched off, so that no row stays hidden behind a
    // filter the user can no longer reach. The argument is returned so that callers can record the
    // new state in the same statement.
    if (!Valor)
        grdProdutos->clearColumnFilters();
    grdProdutos->setFilteringAndSorting(Valor);
    return Valor;
}

void TF_CotaEstoqueComercialDetalhe::CarregaProdutos(bool ManterEstadoFiltros)
{
    // While this is set, afterScroll does not reopen the distribution for each step of the cursor
    // and cmbLinhaProdutoCloseUp ignores the line list. termina clears it on failure as well.
    abrindoQueryProduto = true;
    // Puts the filters back in one of two ways. When the state is kept, the recorded
    // filtrosDinamicosAtivos is applied again; otherwise the check box decides and the record
    // follows it. It also runs after a failed load, so the waiting panel is closed in either case.
    const auto termina = [&] {
        if (ManterEstadoFiltros) {
            pnlAguarde->step(66, QString());
            if (filtrosDinamicosAtivos)
                grdProdutos->setFetchMode(widgets::DataSetModel::Fetch::AllRows);
            AtivaFiltrosGrade(filtrosDinamicosAtivos);
        } else if (ckbFiltrosDinamicos->isChecked()) {
            pnlAguarde->setCaption(u"Aguarde, preparando os filtros dinâmicos ..."_s);
            // Going to the last row brings in the whole result, which filtering and sorting need;
            // the cursor then returns to the top.
            if (Q_Produto->isActive()) {
                Q_Produto->last();
                Q_Produto->first();
            }
            pnlAguarde->step(66, QString());
            grdProdutos->setFetchMode(widgets::DataSetModel::Fetch::AllRows);
            filtrosDinamicosAtivos = AtivaFiltrosGrade(true);
        } else {
            filtrosDinamicosAtivos = AtivaFiltrosGrade(false);
        }
        pnlAguarde->step(100, QString());
        pnlAguarde->finish();
        abrindoQueryProduto = false;
    };
    comFinal(
        [&] {
            // Typed quotas are saved before the list is closed, since closing would drop the
            // cached edits. The null sender makes B_GravaClick store them without closing the
            // form.
            aceitaEdicoes();
            if (Q_Produto->isActive() && Q_Produto->updatesPending())
                B_GravaClick(nullptr);
            Q_Produto->close();
            QCoreApplication::processEvents();
            AtivaFiltrosGrade(false);
            // Rows are fetched as needed again; termina goes back to fetching all of them when the
            // dynamic filters are on.
            grdProdutos->setFetchMode(widgets::DataSetModel::Fetch::Lazy);
            pnlAguarde->start(u"Aguarde, carregando os dados ..."_s);
            pnlAguarde->step(15, QString());
            // The mode and the line are the two parameters that Q_ProdutoBeforeOpen does not fill,
            // so they must be set before each open. An unchecked line filter sends 0, which stands
            // for every line.
            Q_Produto->setParam(u"TIPO_COTACAO"_s, modoCota());
            Q_Produto->setParam(u"SEQUENCIAL_LINHA"_s, ckbFiltrarLinha->isChecked()
                                                           ? numero(cmbLinhaProduto->keyValue())
                                                           : 0.0);
            Q_Produto->open();
            pnlAguarde->step(33, QString());
        },
        termina);
}

void TF_CotaEstoqueComercialDetalhe::Q_ProdutoBeforeOpen()
{
    const db::DataSet &header = *MainTable;
    Q_Produto->setParam(u"ID_DISPONIBILIDADE_VENDA"_s, header.value(u"Código"_s));
    Q_Produto->setParam(u"ID_CAMPANHA_FIFO"_s, numero(header.value(u"ID_CAMPANHA_FIFO"_s)));
    // The value bound here is the quota's own day at midnight. The query uses it to find the
    // campaigns whose period includes that day.
    Q_Produto->setParam(u"VIGENCIA_FINAL"_s,
                        QDateTime(header.fieldByName(u"Data"_s).asDate(), QTime(0, 0)));
    Q_Produto->setParam(u"CODIGO_EMPRESA"_s, header.value(u"Empresa"_s));
}

void TF_CotaEstoqueComercialDetalhe::Q_ProdutoBeforePost()
{
    db::Query &p = *Q_Produto;
    // The old value is part of the test, so a quota that was already 0 may stay 0. With an old
    // quota of 50 and 20 sold, typing 0 stores 20, which leaves a balance of 0 when no campaign
    // reserves anything.
    db::Field &quantidade = p.fieldByName(u"QUANTIDADE"_s);
    // a quota with sold quantity cannot be zeroed: the sold quantity takes its place
    if (numero(quantidade.oldValue()) > 0 && !quantidade.isNull() && quantidade.asFloat() == 0 &&
        p.fieldByName(u"QUANTIDADE_VENDA"_s).asFloat() > 0) {
        services::dialogs().warning(
            u"Atenção! Não é possível zerar a Cota, para zerar o Saldo Disponível, será "
            "utilizado a Quantidade Vendida."_s);
        quantidade.setValue(p.value(u"QUANTIDADE_VENDA"_s));
    }
    // The weight always follows the quantity, which may just have been replaced above: 12 units
    // with a net weight of 2.5 give 30. If the product is not found, the weight in the row is left
    // as it is.
    const db::Result peso = p.database().execute(
        u"SELECT (COALESCE(PR.PESO_LIQUIDO, 0) * :QUANTIDADE) PESO_CALCULADO,"
        " (CASE WHEN COALESCE(PR.PESO_LIQUIDO, 0) = 0 THEN 0"
        "  ELSE :PESO / PR.PESO_LIQUIDO END) QUANTIDADE_CALCULADA"
        " FROM VARGO_VEN.PRODUTO PR WHERE PR.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"_s,
        {{u"QUANTIDADE"_s, quantidade.value()},
         {u"PESO"_s, p.value(u"PESO"_s)},
         {u"SEQUENCIAL_PRODUTO"_s, p.value(u"SEQUENCIAL_PRODUTO"_s)}});
    if (!peso.rows.empty())
        p.setValue(u"PESO"_s, peso.rows.front().at(0));
    const auto f = [&](const char *name) {
        return p.fieldByName(QString::fromLatin1(name)).asFloat();
    };
    // The balance comes last because it reads the quantity and weight settled above. A quantity of
    // 100 with 15 for campaigns and 30 sold gives 55.
    p.setValue(u"QUANTIDADE_DISPO"_s,
               f("QUANTIDADE") - f("QUANTIDADE_CAMPANHA") - f("QUANTIDADE_VENDA"));
    p.setValue(u"PESO_DISPO"_s, f("PESO") - f("PESO_CAMPANHA") - f("PESO_VENDA"));
}

// Stores the typed area row before the post completes. The store works out the sold amount, the
// product's totals are refreshed, and the stored row is read back so that the grid shows the sold
// figures and balance that belong to it. An exception on the way stops the post, and the row stays
// in editing.
void TF_CotaEstoqueComercialDetalhe::distribuicaoBeforePost(bool porRegiao)
{
    const Distribuicao &d = porRegiao ? regiao() : setor();
    db::Query &linha = porRegiao ? *Q_RegiaoVenda : *Q_SetorVenda;
    // A quota still being entered needs its header stored before an area row can refer to it.
    if (cabecalhoEditando())
        gravaCabecalho();
    const double venda = numero(MainTable->value(u"Código"_s));
    const double produto = numero(Q_Produto->value(u"SEQUENCIAL_PRODUTO"_s));
    const double area = numero(linha.value(d.area));
    // An emptied quantity is stored as 0, not as null.
    const double quantidade = numero(linha.value(u"QUANTIDADE_INICIAL"_s));
    const double empresa = numero(MainTable->value(u"Empresa"_s));
    if (porRegiao)
        m_store.Q_AtualizaRegiao(venda, produto, area, quantidade, empresa, vDataCota.date());
    else
        m_store.Q_AtualizaSetor(venda, produto, area, quantidade, empresa, vDataCota.date());
    // Must come after the store call, because it sums the area rows as they now stand in the
    // database.
    AtualizaTotaisProduto(produto, venda);

    // the stored row, with the sold quantity the order book gave it
    const db::Result lida = linha.database().execute(
        u"SELECT D.QUANTIDADE_INICIAL, D.VENDIDO,"
        "       D.QUANTIDADE_INICIAL * COALESCE(PR.PESO_LIQUIDO, 0) PESO_INICIAL,"
        "       D.VENDIDO * COALESCE(PR.PESO_LIQUIDO, 0) PESO_VENDIDO,"
        "       COALESCE(D.QUANTIDADE_INICIAL, 0) - COALESCE(D.VENDIDO, 0) QUANTIDADE_DISPONIVEL,"
        "       (COALESCE(D.QUANTIDADE_INICIAL, 0) - COALESCE(D.VENDIDO, 0))"
        "         * COALESCE(PR.PESO_LIQUIDO, 0) PESO_DISPONIVEL"
        "  FROM "_s +
            d.tabela +
            u" D"
            "  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
            "    ON DP.ID_DISPONIBILIDADE_PRODUTO = D.ID_DISPONIBILIDADE_PRODUTO"
            "  JOIN VARGO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"
            " WHERE DP.SEQUENCIAL_PRODUTO = :V_SEQUENCIAL_PRODUTO"
            "   AND D."_s +
            d.area +
            u" = :V_AREA"
            "   AND DP.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA"_s,
        {{u"V_SEQUENCIAL_PRODUTO"_s, produto},
         {u"V_AREA"_s, area},
         {u"V_ID_DISPONIBILIDADE_VENDA"_s, venda}});
    // When no stored row is found there is nothing to take over, and the typed row keeps its own
    // figures.
    if (lida.rows.empty())
        return;
    const QList<QVariant> &r = lida.rows.front();
    // The positions follow the select list above. QUANTIDADE_INICIAL, at position 0, is not copied
    // back, so the grid keeps the quantity the user typed. These assignments happen before the
    // post and so become part of it.
    linha.setValue(u"PESO_INICIAL"_s, r.at(2));
    linha.setValue(u"VENDIDO"_s, r.at(1));
    linha.setValue(u"PESO_VENDIDO"_s, r.at(3));
    linha.setValue(u"QUANTIDADE_DISPONIVEL"_s, r.at(4));
    linha.setValue(u"PESO_DISPONIVEL"_s, r.at(5));
}

void TF_CotaEstoqueComercialDetalhe::AtualizaTotaisProduto(double SEQUENCIAL_PRODUTO,
                                                           double ID_DISPONIBILIDADE_VENDA)
{
    // Everything except R leads to the sector table. That holds because the caller handles rows of
    // a region or sector quota only.
    const Distribuicao &d = modoCota().left(1) == u"R"_s ? regiao() : setor();
    const db::Result totais = Q_Produto->database().execute(
        u"SELECT SUM(COALESCE(D.QUANTIDADE_INICIAL, 0)) QUANTIDADE,"
        "       SUM(COALESCE(D.QUANTIDADE_INICIAL, 0) * COALESCE(PR.PESO_LIQUIDO, 0)) PESO,"
        "       SUM(COALESCE(D.VENDIDO, 0)) QUANTIDADE_VENDA,"
        "       SUM(COALESCE(D.VENDIDO, 0) * COALESCE(PR.PESO_LIQUIDO, 0)) PESO_VENDA,"
        "       SUM(COALESCE(D.QUANTIDADE_INICIAL, 0) - COALESCE(D.VENDIDO, 0)) QUANTIDADE_DISPO,"
        "       SUM((COALESCE(D.QUANTIDADE_INICIAL, 0) - COALESCE(D.VENDIDO, 0))"
        "           * COALESCE(PR.PESO_LIQUIDO, 0)) PESO_DISPO,"
        "       DP.ID_DISPONIBILIDADE_PRODUTO"
        "  FROM "_s +
            d.tabela +
            u" D"
            "  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
            "    ON DP.ID_DISPONIBILIDADE_PRODUTO = D.ID_DISPONIBILIDADE_PRODUTO"
            "  JOIN VARGO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"
            " WHERE DP.ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA"
            "   AND DP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"
            " GROUP BY DP.ID_DISPONIBILIDADE_PRODUTO"_s,
        {{u"ID_DISPONIBILIDADE_VENDA"_s, ID_DISPONIBILIDADE_VENDA},
         {u"SEQUENCIAL_PRODUTO"_s, SEQUENCIAL_PRODUTO}});
    if (totais.rows.empty())
        return;
    const QList<QVariant> &r = totais.rows.front();
    // Keeps afterScroll from reopening the distribution query, whose own row is being posted at
    // this moment.
    abrindoQueryProduto = true;
    db::Query &p = *Q_Produto;
    p.edit();
    // The order must match the first six columns of the select above, since the values are
    // assigned by position. The seventh is the product row's key and is handled apart.
    const QStringList campos = {u"QUANTIDADE"_s,       u"PESO"_s,
                                u"QUANTIDADE_VENDA"_s, u"PESO_VENDA"_s,
                                u"QUANTIDADE_DISPO"_s, u"PESO_DISPO"_s};
    for (int i = 0; i < campos.size(); ++i)
        p.setValue(campos[i], r.at(i));
    // A product without a quota row gets one when its first area is stored. Its new key is taken
    // over here because abreDistribuicao looks up the areas by it; with the key still 0 the stored
    // amounts would not be shown the next time.
    if (numero(p.value(u"ID_DISPONIBILIDADE_PRODUTO"_s)) == 0)
        p.setValue(u"ID_DISPONIBILIDADE_PRODUTO"_s, r.at(6));
    p.post();
    abrindoQueryProduto = false;
}

void TF_CotaEstoqueComercialDetalhe::B_GravaClick()
{
    B_GravaClick(B_Grava);
}

// Saves the product quotas. The sender decides what follows: the save button goes on to close the
// form or to the base class's save, while a null sender leaves the form open for a reload or a new
// quota.
void TF_CotaEstoqueComercialDetalhe::B_GravaClick(QObject *Sender)
{
    aceitaEdicoes();
    if (cabecalhoEditando())
        gravaCabecalho();
    // An earlier save may have committed and ended the transaction of this form, so a new one is
    // begun when needed.
    iniciaTransacao();
    // The error is held back until the commit and the closing steps are done, and is thrown again
    // at the end so that the caller still learns of it.
    std::exception_ptr erro;
    try {
        GravaProdutos();
        Q_Produto->commitUpdates(); // the grid's edits are stored now
    } catch (...) {
        erro = std::current_exception();
    }
    // what the pass wrote is kept, also when it stopped half-way
    db::Database &db = Q_Produto->database();
    if (db.inTransaction())
        db.commit();
    m_transacaoPropria = false;
    // The button also appears after a failed pass, because items listed before the failure remain
    // in the set.
    if (!cds_Inconsistencias->isEmpty())
        btnVisualizar->show();
    if (Sender == B_Grava) {
        // With no header edit open nothing is left to store and the form can close; otherwise the
        // base class finishes the save.
        if (!cabecalhoEditando())
            close();
        else
            TF_DetailGrid5::B_GravaClick();
    }
    if (erro)
        std::rethrow_exception(erro);
}

// Rewrites the product quotas in three steps: gather the rows that pass the quantity filter,
// remove through Q_ExcluiProduto, then write each gathered row with its sold amounts. Nothing is
// removed before the gathering is complete. A quota below what is sold and reserved is listed for
// the user but does not stop the pass.
void TF_CotaEstoqueComercialDetalhe::GravaProdutos()
{
    QCoreApplication::processEvents();
    pnlAguarde->start(u"Aguarde, filtrando os produtos ..."_s);
    pnlAguarde->step(15, QString());
    const auto termina = [this] {
        grdProdutos->clearRowFilter();
        pnlAguarde->step(100, QString());
        pnlAguarde->finish();
    };
    comFinal(
        [&] {
            services::LimpaClausulaIn(10);
            esvazia(*cds_Inconsistencias);
            esvazia(*cds_Atualizacao);

            db::Query &p = *Q_Produto;
            if (!p.isActive())
                throw db::UsageError(u"Q_Produto: a lista de produtos não está aberta"_s);
            // The grid may hold only part of the result. Rows not fetched by now would be absent
            // from the pass.
            grdProdutos->dataModel()->fetchAll();
            // the pass replaces whatever the user filtered by its own condition on the quota
            grdProdutos->clearColumnFilters();
            // With the dynamic filters on, only quotas above 0 are visited; with them off, quotas
            // of 0 are visited as well and are written again as 0.
            grdProdutos->setRowFilter(col(grdProdutos, u"QUANTIDADE"_s),
                                      ckbFiltrosDinamicos->isChecked()
                                          ? widgets::GridFilterProxy::Compare::Greater
                                          : widgets::GridFilterProxy::Compare::GreaterOrEqual,
                                      0);
            // Positions are looked up once, and the loop reads rows by number. The cursor of
            // Q_Produto stays where it is, so no scroll event posts an area row or reopens the
            // distribution during the pass.
            const auto indice = [&](const QString &name) { return p.fieldByName(name).index(); };
            const int iCodigo = indice(u"CODIGO_PRODUTO"_s);
            const int iDescricao = indice(u"DESCRICAO"_s);
            const int iProduto = indice(u"SEQUENCIAL_PRODUTO"_s);
            const int iQtd = indice(u"QUANTIDADE"_s);
            const int iPeso = indice(u"PESO"_s);
            const int iQtdVenda = indice(u"QUANTIDADE_VENDA"_s);
            const int iPesoVenda = indice(u"PESO_VENDA"_s);
            const int iQtdCampanha = indice(u"QUANTIDADE_CAMPANHA"_s);
            const int iPesoCampanha = indice(u"PESO_CAMPANHA"_s);
            // product code and description for the message line, by product key
            QHash<double, std::pair<QVariant, QString>> nomes;
            QSet<double> listados;
            // scratch lists 10 (rewritten) and 11 (looked at), written in a few statements
            std::vector<double> lista10;
            std::vector<double> lista11;
            const int linhas = grdProdutos->filterProxy()->rowCount();
            for (int v = 0; v < linhas; ++v) {
                // The loop counts rows as the filter leaves them; this translates each to its row
                // in the data set, which is the number valueAt expects.
                const int r = grdProdutos->dataSetRow(v);
                const auto exibido = [&](int campo, const QString &formato) {
                    return valorExibido(p.valueAt(r, campo), formato);
                };
                const QVariant produto = p.valueAt(r, iProduto);
                try {
                    const double cota = exibido(iQtd, FormatoQuantidade);
                    const double vendido = exibido(iQtdVenda, FormatoQuantidade);
                    const double campanha = exibido(iQtdCampanha, FormatoQuantidade);
                    const double codigo = numero(p.valueAt(r, iCodigo));
                    // A quota of 100 with 90 sold and 15 for campaigns is listed, since 100 < 105;
                    // with 10 for campaigns both sides are 100 and it is not. A product code is
                    // listed once even if it comes up in several rows.
                    if (cota < vendido + campanha && !listados.contains(codigo)) {
                        listados.insert(codigo);
                        AdicionaInconsistencia(
                            {{"CODIGO_PRODUTO", codigo},
                             {"QUANTIDADE", cota},
                             {"PESO", exibido(iPeso, FormatoPeso)},
                             {"QUANTIDADE_VENDA", vendido},
                             {"PESO_VENDA", exibido(iPesoVenda, FormatoPeso)},
                             {"QUANTIDADE_CAMPANHA", campanha},
                             {"PESO_CAMPANHA", exibido(iPesoCampanha, FormatoPeso)}});
                    }
                    // Read before the first list is extended, so a row with an unreadable weight
                    // does not get into list 10 or the work list.
                    const double peso = exibido(iPeso, FormatoPeso);
                    lista10.push_back(numero(produto));
                    cds_Atualizacao->append();
                    cds_Atualizacao->setValue(u"SEQUENCIAL_PRODUTO"_s, numero(produto));
                    cds_Atualizacao->setValue(u"QTDE_COTA"_s, cota);
                    cds_Atualizacao->setValue(u"PESO_COTA"_s, peso);
                    cds_Atualizacao->post();
                    nomes.insert(numero(produto),
                                 {p.valueAt(r, iCodigo), p.valueAt(r, iDescricao).toString()});
                } catch (const std::exception &) {
                    // a row that cannot be read is left out of the rewrite (and may be reset)
                    if (editando(cds_Atualizacao))
                        cds_Atualizacao->cancel();
                }
                // Stands after the try block, so a row that failed above is still recorded as
                // looked at. The difference between the two lists is exactly the rows that could
                // not be read.
                lista11.push_back(numero(produto));
            }
            // Both lists are handed over before Q_ExcluiProduto runs, as that call receives only
            // the quota and the line and no product keys.
            services::InsereClausulaIn(10, lista10);
            services::InsereClausulaIn(11, lista11);
            pnlAguarde->setCaption(u"Aguarde, atualizando os produtos ..."_s);
            pnlAguarde->step(33, QString());

            const double venda = numero(MainTable->value(u"Código"_s));
            const double empresa = numero(MainTable->value(u"Empresa"_s));
            // The line is the one the list was loaded with, not the one the combo shows now. The
            // handlers of the line filter therefore change filtroLinhaAtivo and linhaSelecionada
            // only after pending quotas have been saved. Without a line filter 0 is passed.
            m_store.Q_ExcluiProduto(venda, filtroLinhaAtivo ? linhaSelecionada : 0);
            QElapsedTimer desdeMensagem;
            const QLocale locale;
            // Writing starts only after the removal above. An error here leaves the loop at once;
            // the rows already written remain in the transaction, which B_GravaClick commits.
            for (cds_Atualizacao->first(); !cds_Atualizacao->eof(); cds_Atualizacao->next()) {
                const double produto =
                    cds_Atualizacao->fieldByName(u"SEQUENCIAL_PRODUTO"_s).asFloat();
                const double cota = cds_Atualizacao->fieldByName(u"QTDE_COTA"_s).asFloat();
                m_store.Q_AtualizaProduto(venda, produto, cota,
                                          cds_Atualizacao->fieldByName(u"PESO_COTA"_s).asFloat(),
                                          empresa, vDataCota.date());
                // the message line follows the rows without repainting for every one of them
                if (!desdeMensagem.isValid() || desdeMensagem.elapsed() >= 100) {
                    const auto &[codigo, descricao] = nomes.value(produto);
                    pnlAguarde->step(
                        33, db::displayText(codigo, {}) + u" - "_s + descricao +
                                u" - Quantidade: "_s +
                                locale.toString(cota, 'g', QLocale::FloatingPointShortest));
                    desdeMensagem.start();
                }
            }
            pnlAguarde->step(66, QString());
        },
        termina);
}

void TF_CotaEstoqueComercialDetalhe::GravaRegioes()
{
    gravaDistribuicao(true);
}

void TF_CotaEstoqueComercialDetalhe::GravaSetores()
{
    gravaDistribuicao(false);
}

// Works for the areas of the focused product in the same order as GravaProdutos: gather, hand over
// the lists, remove, write. The flag chooses table, grid, query and store calls together, so they
// cannot get mixed. The row filter is cleared at the end also on failure, which brings all areas
// back into view.
void TF_CotaEstoqueComercialDetalhe::gravaDistribuicao(bool porRegiao)
{
    const Distribuicao &d = porRegiao ? regiao() : setor();
    widgets::DataGrid *grid = porRegiao ? grdRegiaoVenda : grdSetorVenda;
    db::Query &q = porRegiao ? *Q_RegiaoVenda : *Q_SetorVenda;
    services::LimpaClausulaIn(10);
    esvazia(*cds_Inconsistencias);
    esvazia(*cds_Atualizacao);
    comFinal(
        [&] {
            grid->dataModel()->fetchAll();
            // Only areas with a quantity above 0 are gathered and written again.
            grid->setRowFilter(col(grid, u"QUANTIDADE_INICIAL"_s),
                               widgets::GridFilterProxy::Compare::Greater, 0);
            // The product is read once in front of the loop, since all rows of the grid belong to
            // it and the cursor of Q_Produto does not move.
            const double produto = numero(Q_Produto->value(u"SEQUENCIAL_PRODUTO"_s));
            const QVariant codigo = Q_Produto->value(u"CODIGO_PRODUTO"_s);
            const QString descricao = Q_Produto->value(u"DESCRICAO"_s).toString();
            const int iArea = q.fieldByName(d.area).index();
            const int iQtd = q.fieldByName(u"QUANTIDADE_INICIAL"_s).index();
            const int iPeso = q.fieldByName(u"PESO_INICIAL"_s).index();
            const int iVendido = q.fieldByName(u"VENDIDO"_s).index();
            const int iPesoVendido = q.fieldByName(u"PESO_VENDIDO"_s).index();
            QSet<double> listadas;
            std::vector<double> lista10;
            std::vector<double> lista11;
            for (int v = 0; v < grid->filterProxy()->rowCount(); ++v) {
                const int r = grid->dataSetRow(v);
                try {
                    // These four figures are read before anything is recorded, so an area with an
                    // empty or unreadable one among them is skipped entirely: it is neither listed
                    // nor written.
                    const double cota = valorExibido(q.valueAt(r, iQtd), FormatoQuantidade);
                    const double vendido = valorExibido(q.valueAt(r, iVendido), FormatoQuantidade);
                    const double area = numero(q.valueAt(r, iArea));
                    const double peso = valorExibido(q.valueAt(r, iPeso), FormatoPeso);
                    // Sold equal to the quota is accepted: 20 sold of 20 is not listed, 21 is.
                    // Campaign reservations play no part for areas.
                    if (vendido > cota && !listadas.contains(area)) {
                        listadas.insert(area);
                        AdicionaInconsistencia(
                            {{"CODIGO_PRODUTO", codigo},
                             {"DESCRICAO_PRODUTO", descricao},
                             {"QUANTIDADE", cota},
                             {"PESO", peso},
                             {"QUANTIDADE_VENDA", vendido},
                             {"PESO_VENDA", valorExibido(q.valueAt(r, iPesoVendido), FormatoPeso)},
                             {porRegiao ? "SEQUENCIAL_REGIAO_VENDA" : "SEQUENCIAL_SETOR_VENDA",
                              area}});
                    }
                    // The two lists grow together: the product is repeated for each area, so equal
                    // positions form a pair. With product 7 and areas 1 and 3 they hold 7, 7 and
                    // 1, 3.
                    lista10.push_back(produto);
                    lista11.push_back(area);
                    cds_Atualizacao->append();
                    cds_Atualizacao->setValue(u"SEQUENCIAL_PRODUTO"_s, produto);
                    // The area column's name is also the field name in the work list, so the row's
                    // region or sector key lands in the right one of the two fields.
                    cds_Atualizacao->setValue(d.area, area);
                    cds_Atualizacao->setValue(u"QTDE_COTA"_s, cota);
                    cds_Atualizacao->setValue(u"PESO_COTA"_s, peso);
                    cds_Atualizacao->post();
                } catch (const std::exception &) {
                    // a row that cannot be read is skipped
                    if (editando(cds_Atualizacao))
                        cds_Atualizacao->cancel();
                }
            }
            services::InsereClausulaIn(10, lista10);
            services::InsereClausulaIn(11, lista11);
            const double venda = numero(MainTable->value(u"Código"_s));
            const double empresa = numero(MainTable->value(u"Empresa"_s));
            if (porRegiao)
                m_store.Q_ExcluiRegiao(venda);
            else
                m_store.Q_ExcluiSetor(venda);
            for (cds_Atualizacao->first(); !cds_Atualizacao->eof(); cds_Atualizacao->next()) {
                const double p = cds_Atualizacao->fieldByName(u"SEQUENCIAL_PRODUTO"_s).asFloat();
                const double area = cds_Atualizacao->fieldByName(d.area).asFloat();
                const double cota = cds_Atualizacao->fieldByName(u"QTDE_COTA"_s).asFloat();
                if (porRegiao)
                    m_store.Q_AtualizaRegiao(venda, p, area, cota, empresa, vDataCota.date());
                else
                    m_store.Q_AtualizaSetor(venda, p, area, cota, empresa, vDataCota.date());
            }
        },
        [grid] { grid->clearRowFilter(); });
}

// Adds one row to the inconsistency list from pairs of field name and value. An unknown name or a
// refused value cancels the appended row and is thrown on, so no half-filled row remains. In both
// passes the call stands inside the try block of the row, which is then left out of the rewrite.
void TF_CotaEstoqueComercialDetalhe::AdicionaInconsistencia(
    std::initializer_list<std::pair<const char *, QVariant>> campos)
{
    db::DataSet &c = *cds_Inconsistencias;
    c.append();
    try {
        for (const auto &[nome, valor] : campos) {
            db::Field &f = c.fieldByName(QString::fromLatin1(nome));
            // names and descriptions are kept to the list's 60 characters
            f.setValue(f.type() == db::FieldType::Text ? QVariant(valor.toString().left(60))
                                                       : valor);
        }
        c.post();
    } catch (...) {
        c.cancel();
        throw;
    }
}

void TF_CotaEstoqueComercialDetalhe::AvisaInconsistencias()
{
    if (cds_Inconsistencias->isEmpty())
        return;
    btnVisualizar->show();
    services::dialogs().information(
        u"Alguns itens da planilha possuem quantidade menor que a quantidade vendida.\r\n"
        "Clique no botão Visualizar para identificar os itens da planilha nesta situação."_s);
}

void TF_CotaEstoqueComercialDetalhe::btnVisualizarClick()
{
    F_PlanilhaItens->exec();
}

void TF_CotaEstoqueComercialDetalhe::ckbFiltrarLinhaClick()
{
    aceitaEdicoes();
    if (cabecalhoEditando())
        gravaCabecalho();
    // Pending quotas are stored while filtroLinhaAtivo and linhaSelecionada still describe the
    // loaded list, because GravaProdutos passes them to the removal.
    if (Q_Produto->isActive() && Q_Produto->updatesPending()) {
        GravaProdutos();
        Q_Produto->commitUpdates();
    }
    Q_LinhaProduto->close();
    if (ckbFiltrarLinha->isChecked()) {
        Q_LinhaProduto->open();
        Q_LinhaProduto->first();
        const QVariant primeira =
            Q_LinhaProduto->isEmpty() ? QVariant() : Q_LinhaProduto->value(u"sequencial_linha"_s);
        // The first active line is chosen before the box below is switched, as the reload this
        // starts reads the line from the combo. Without any active line the key is null and the
        // list is loaded for every line.
        cmbLinhaProduto->setKeyValue(primeira);
        linhaSelecionada = int(numero(primeira));
        // When this changes the state of the box, its toggled signal runs
        // ckbFiltrosDinamicosClick, which reloads the products.
        ckbFiltrosDinamicos->setChecked(true);
    } else {
        ckbFiltrosDinamicos->setChecked(false);
    }
    // Set last, so that a save during the steps above still sees the filter the old list was
    // loaded with.
    filtroLinhaAtivo = ckbFiltrarLinha->isChecked();
}

void TF_CotaEstoqueComercialDetalhe::ckbFiltrosDinamicosClick()
{
    CarregaProdutos(false);
    // the distribution list shows the product now focused, which typed quotas are stored for
    abreDistribuicao();
}

void TF_CotaEstoqueComercialDetalhe::cmbLinhaProdutoCloseUp()
{
    if (abrindoQueryProduto)
        return;
    const int linha = int(numero(cmbLinhaProduto->keyValue()));
    // Choosing the same line again would only repeat the load, so it ends here.
    if (linha == linhaSelecionada)
        return;
    // The reload may first save quotas typed for the old line, and that save passes
    // linhaSelecionada to the removal. The new line is therefore recorded only afterwards.
    CarregaProdutos(false);
    linhaSelecionada = linha;
    abreDistribuicao();
}

void TF_CotaEstoqueComercialDetalhe::abreMenuGrade(widgets::DataGrid *grid, const QPoint &pos)
{
    PopupMenu2->popup(grid->viewport()->mapToGlobal(pos) + QPoint(10, -20));
}

bool TF_CotaEstoqueComercialDetalhe::FormKeyPress(QKeyEvent *event)
{
    // Enter in the quota column goes down to the same column of the next product
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       event->modifiers() == Qt::NoModifier;
    QWidget *focus = QApplication::focusWidget();
    if (enter && focus && (focus == grdProdutos || grdProdutos->isAncestorOf(focus)) &&
        grdProdutos->selectedColumn() == col(grdProdutos, u"QUANTIDADE"_s)) {
        // The step is made in the grid's own model, so it follows the order and the filter on
        // screen and not the order of the data set.
        const QModelIndex current = grdProdutos->currentIndex();
        if (current.row() + 1 < grdProdutos->model()->rowCount()) {
            grdProdutos->setCurrentIndex(current.siblingAtRow(current.row() + 1));
        } else {
            grdProdutos->setFocus(); // an open editor hands its text over and closes
        }
        // The key counts as handled on the last row too, so the base class does not act on the
        // same Enter as well.
        return true;
    }
    return TF_DetailGrid5::FormKeyPress(event);
}

void TF_CotaEstoqueComercialDetalhe::B_NovoClick()
{
    // product quotas typed for the quota being left are stored for it before the new one
    ExecutaOnExit();
    // Text still in an editor is not yet a pending update, so it has to be accepted before
    // updatesPending() is asked.
    aceitaEdicoes();
    if (Q_Produto->isActive() && Q_Produto->updatesPending())
        B_GravaClick(nullptr);
    TF_DetailGrid5::B_NovoClick();
}

void TF_CotaEstoqueComercialDetalhe::done(int result)
{
    // The base class comes first because it decides whether the form really closes; only a hidden
    // form may end its transaction.
    TF_DetailGrid5::done(result);
    if (isVisible())
        return; // the close was refused
    // region and sector quotas were stored as they were typed: they are kept, and no
    // transaction of this screen stays open on the shared connection
    forms::runHandler([this] {
        // Commits only a transaction that this form began and that is still open. After a normal
        // save the mark is already cleared and nothing happens here.
        db::Database &db = Q_Produto->database();
        if (m_transacaoPropria && db.inTransaction())
            db.commit();
        m_transacaoPropria = false;
    });
}

void TF_CotaEstoqueComercialDetalhe::dataParaRegistro()
{
    // Only a quota being inserted takes its date from the edit; the day of a stored quota is not
    // changed from here.
    if (!MainTable || MainTable->state() != db::DataSet::State::Insert)
        return;
    const QDate date = edtData->date();
    // An unchanged date is not assigned again. A date that cannot be read is stored as null, so
    // the record does not keep a day the edit no longer shows.
    if (date != MainTable->fieldByName(u"Data"_s).asDate())
        MainTable->setValue(u"Data"_s, date.isValid() ? QVariant(date) : QVariant());
}

void TF_CotaEstoqueComercialDetalhe::Grava()
{
    // editingFinished fires when the edit loses focus or on Enter. A save started while the cursor
    // is still in the date would miss the typed day, so it is taken over here once more.
    dataParaRegistro();
    TF_DetailGrid5::Grava();
}

} // namespace cota::quota
