#pragma once
// Writing a diagnostic report to its fixed name in the report folder, atomically: a link planted at the
// target is replaced, never followed, and readers never see half a report.

#include <QString>

namespace ReportFile {

// Answers whether the report was written; callers ignore a failure.
bool write(const QString& fileName, const QString& text);

// The date as reports show it, in UTC: "2026-12-19 08:00:00 +0000".
QString timestamp();

}  // namespace ReportFile
