// One card of the help's topic list: the topic's symbol on an accent square, its
// title and one-line summary, and a chevron; clicking anywhere on it opens the
// topic.
#pragma once

#include "core/help/HelpTopic.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QAbstractButton>

namespace cadenzio {

class HelpTopicCard final : public QAbstractButton {
    Q_OBJECT

public:
    HelpTopicCard(const HelpTopic& topic, const DesignTokens& tokens, QWidget* parent = nullptr);

    const std::string& topicID() const { return topicID_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string topicID_;
    DesignTokens tokens_;
};

} // namespace cadenzio
