// The help panel's change between the topic list and a topic's page, shown as a
// cross-fade: a picture of the panel as it looked just before the change lies
// over the new content and fades out with the ease-in-ease-out curve. It only
// paints; clicks and keys reach the new content beneath from the first moment.
#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

namespace cadenzio {

class HelpCrossFade final : public QWidget {
    Q_OBJECT

public:
    /// Covers the whole of `panel`, hidden until a change starts.
    explicit HelpCrossFade(QWidget* panel);

    /// Starts fading out `before` (the panel's look before the change), from its
    /// full opacity; a fade still running is replaced.
    void start(QPixmap before);

    QVariantAnimation& animation() const { return *animation_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap before_;
    QVariantAnimation* animation_;
};

} // namespace cadenzio
