/*
 * Lays out a list form as one filter row above a read-only grid that takes the remaining height.
 * The constructor creates the widgets and binds the grid to the inherited MainTable, but opens no
 * data and leaves both filter labels without text. A title click travels from the grid through
 * runHandler to CliqueTitulo.
 */
#include "availability_list.h"

#include "widgets/data_grid.h"
#include "widgets/date_edit.h"
#include "widgets/lookup_combo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

TCF_Disponibilidade::TCF_Disponibilidade(QWidget *parent)
    : forms::TF_EntryGrid5(parent)
{
    setObjectName(u"CF_Disponibilidade"_s);
    auto *filters = new QHBoxLayout;
    filters->setContentsMargins(8, 6, 8, 6);
    filters->setSpacing(6); // labels keep clear of their fields
    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);
    DBLookupComboBox1 = new widgets::LookupCombo(this);
    DBLookupComboBox1->setObjectName(u"DBLookupComboBox1"_s);
    DBLookupComboBox1->setMinimumWidth(320);
    Label1->setBuddy(DBLookupComboBox1);
    Label2 = new QLabel(this);
    Label2->setObjectName(u"Label2"_s);
    AdrockDateTimeEdit1 = new widgets::DateEdit(this);
    AdrockDateTimeEdit1->setObjectName(u"AdrockDateTimeEdit1"_s);
    AdrockDateTimeEdit2 = new widgets::DateEdit(this);
    AdrockDateTimeEdit2->setObjectName(u"AdrockDateTimeEdit2"_s);
    Label2->setBuddy(AdrockDateTimeEdit1);
    // The 16 pixels are added to the width of a sample date in the edit's own font, and 100 is the
    // floor: a sample 70 wide gives max(100, 86) = 100, one 110 wide gives 126.
    for (auto *edit : {AdrockDateTimeEdit1, AdrockDateTimeEdit2}) // a whole date, with room
        edit->setFixedWidth(
            std::max(100, edit->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 16));
    filters->addWidget(Label1);
    filters->addWidget(DBLookupComboBox1, 1);
    filters->addSpacing(16);
    filters->addWidget(Label2);
    filters->addWidget(AdrockDateTimeEdit1);
    filters->addWidget(AdrockDateTimeEdit2);
    filters->addStretch();
    body()->addLayout(filters);

    DBGrid1 = new widgets::DataGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataSet(MainTable);
    body()->addWidget(DBGrid1, 1);
    // Grid comes from the base form and must name the same widget as DBGrid1.
    Grid = DBGrid1;
    connect(DBGrid1, &widgets::DataGrid::titleClicked, this,
            [this](int column) { forms::runHandler([&] { CliqueTitulo(DBGrid1, column); }); });
}

} // namespace cota::quota
