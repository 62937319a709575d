// The texts that tell the user how to run ecr-wizard: the usage that --help
// and a refused command line show, the version line, and the hint for a
// dialog asked for without a display.
#pragma once

#include <QString>

QString usageText();
QString versionText();
QString noDisplayText();
