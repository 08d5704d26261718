#pragma once

#include "forms/entry_grid.h"

class QLabel;

namespace cota::widgets {
class DataGrid;
class DateEdit;
class LookupCombo;
} // namespace cota::widgets

namespace cota::quota {

// The availability-list base: a list form with a company drop-down, a period of two dates and
// the grid of the list's rows. A descendant gives them their data and behaviour.
class TCF_Disponibilidade : public forms::TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TCF_Disponibilidade(QWidget *parent = nullptr);

    QLabel *Label1;
    widgets::LookupCombo *DBLookupComboBox1;
    QLabel *Label2;
    widgets::DateEdit *AdrockDateTimeEdit1;
    widgets::DateEdit *AdrockDateTimeEdit2;
    widgets::DataGrid *DBGrid1;
};

} // namespace cota::quota
