/*
 * Lays out the header, fader and meters in a row of fixed height and paints the band behind them.
 * Inputs and tokens are handed straight on to the three children, which belong to this widget as
 * their parent; only the tokens are kept here, for painting.
 */
#include "app/window/qt/OrvoTransportArea.hpp"

#include "ui/faders/qt/OrvoTrimFader.hpp"
#include "ui/lanes/qt/ZeloTransportHeaderView.hpp"
#include "ui/meters/qt/OrvoOutputMeters.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QBoxLayout>
#include <QPainter>

namespace cadenzio {

namespace {

using Inputs = OrvoTransportAreaInputs;

} // namespace

OrvoTransportArea::OrvoTransportArea(std::function<void(double)> onTrimChange, QWidget* parent)
    : QWidget(parent), header_(new ZeloTransportHeaderView(this)),
      trim_(new OrvoTrimFader(0, std::move(onTrimChange), this)), meters_(new OrvoOutputMeters(this)) {
    setObjectName("transportArea");
    // The padding counts above and below: 112 + 2 * 6 = 124.
    setFixedHeight(Inputs::bandHeight + 2 * Inputs::outerPadding);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Inputs::horizontalPadding, Inputs::outerPadding, Inputs::horizontalPadding,
                            Inputs::outerPadding);
    row->setSpacing(Inputs::spacing);
    trim_->setFixedHeight(Inputs::bandHeight);
    meters_->setFixedHeight(Inputs::bandHeight);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The header alone has a stretch, so it takes the width the fader and meters leave.
    row->addWidget(header_, 1, Qt::AlignVCenter);
    row->addWidget(trim_, 0, Qt::AlignVCenter);
    row->addWidget(meters_, 0, Qt::AlignVCenter);
}

void OrvoTransportArea::setInputs(OrvoTransportAreaInputs inputs) {
    // A trim that came from the fader itself and is passed back unchanged ends here; the
    // comparison is exact.
    if (inputs.trimDecibels != trim_->decibels()) trim_->setDecibels(inputs.trimDecibels);
    meters_->setLevels(inputs.meterLevels, inputs.meterClipping);
    header_->setInputs(std::move(inputs.header));
}

void OrvoTransportArea::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    header_->setTokens(tokens);
    trim_->setTokens(tokens);
    meters_->setTokens(tokens);
    // The children have their own tokens; this repaints the band, which is filled from tokens_.
    update();
}

QRect OrvoTransportArea::band() const { return {0, Inputs::outerPadding, width(), Inputs::bandHeight}; }

void OrvoTransportArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only the band is filled, so the padding above and below it keeps what lies behind.
    painter.fillRect(band(), toQColor(tokens_.transportBar()));
}

} // namespace cadenzio
