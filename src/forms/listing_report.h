#pragma once

#include "printing/report_engine.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;

namespace cota::widgets {
class DataGrid;
}

namespace cota::forms {

// The framework's default report: an A4 page with the company logo and the title in the page
// header, and the product label, the date and time of issue and the page number in the footer.
class TF_Relatorio_Default5 : public printing::Report
{
public:
    TF_Relatorio_Default5();

    printing::Band *QRBand2; // page header
    printing::Band *QRBand4; // page footer
    printing::ReportItem *QRImage1;
    printing::ReportItem *QRLabel1;
    printing::ReportItem *QRShape2;
    printing::ReportItem *QRLabel4;
    printing::ReportItem *QRLabel5;
    printing::ReportItem *QRSysData1;
    printing::ReportItem *QRLabel6;
    printing::ReportItem *QRSysData2;
    printing::ReportItem *ShapeRodape;

    // Where the company logo comes from (LogotipoEmpresa unless a test says otherwise).
    std::function<std::optional<QImage>()> logoSource;

    // Reads the company logo into QRImage1 once per report; no logo empties the picture, an
    // error leaves it as it was.
    void CarregaLogo();
    // The engine's print preview; printing and saving happen from it. A page that cannot be
    // painted is reported with a message.
    void Preview();
    // Paints the report on a printer; a printer or file that cannot be written is reported
    // with a message.
    void printOn(QPrinter *printer);
};

// The listing of a grid: one printed column per grid column, in a column header band and a
// detail band printed once per row of the grid's data set.
class TF_Listagem5 : public TF_Relatorio_Default5
{
public:
    // The grid kinds a list form prints: a plain data grid, a table view, a banded table view.
    enum class GridKind { Grid, TableView, BandedTableView };

    TF_Listagem5();
    ~TF_Listagem5() override;

    printing::Band *ColumnHeaderBand1;
    printing::Band *DetailBand1;

    // Lays out the printed columns of the grid and makes its data set the report's data; a grid
    // without a data set gives a report without columns.
    void CriaRelatorio(widgets::DataGrid *grid, GridKind kind = GridKind::Grid);
    bool turnedToLandscape() const { return m_turned; }

private:
    class GridData;
    std::unique_ptr<GridData> m_data;
    int m_rightEdge = 0; // pixels; 0 while no column is placed
    bool m_turned = false;
};

} // namespace cota::forms
