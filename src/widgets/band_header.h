#pragma once

#include <QHeaderView>

#include <functional>

namespace cota::widgets {

// A horizontal header of two rows when the grid has bands: the band captions over their groups
// of adjacent columns, and the column captions below.
class BandHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit BandHeader(QWidget *parent = nullptr);

    // Band index of a logical column (-1 for none) and the caption of a band.
    void setBandLookup(std::function<int(int column)> bandOf,
                       std::function<QString(int band)> caption);
    void setBandsShown(bool shown);
    bool bandsShown() const { return m_shown; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    int bandRowHeight() const;

    std::function<int(int)> m_bandOf;
    std::function<QString(int)> m_caption;
    bool m_shown = false;
};

} // namespace cota::widgets
