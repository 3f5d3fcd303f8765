#pragma once
// Compares a picture with its reference image in a folder of the source tree, with a small tolerance
// for anti-aliasing (a few levels per channel and a few scattered pixels); with
// BRISEL_UPDATE_REFERENCES=1 it writes the picture as the reference instead.

#include <QImage>
#include <QString>

#include <optional>

namespace testSupport {

// `folder` is relative to the source tree ("tests/panel/reference"). Answers what differs, or nothing.
std::optional<QString> compareWithReference(const QImage& picture, const QString& folder,
                                            const QString& name);

}  // namespace testSupport
