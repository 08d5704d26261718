#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstdio>

namespace cota::cli {

// The command line's own messages and usage texts, in one translation context; Portuguese is the
// source language. Usage blocks are kept as QT_TRANSLATE_NOOP arrays and translated when printed.
// lupdate files a Texts::tr in a function whose return type names another layer (quota::X f())
// under a context of its own, which nothing loads: name such a type through a using declaration.
class Texts
{
    Q_DECLARE_TR_FUNCTIONS(cota::cli::Texts)
};

// Installs the translations of `language` (1 Portuguese, 2 Spanish, 3 English, the numbers the
// host takes) for the command line and the domain layers whose messages it prints. False for
// any other number; 1 installs nothing, the texts being Portuguese already.
bool setLanguage(int language);

// Writes a text as it is (UTF-8), already translated.
void print(std::FILE *to, const QString &text);

// Writes a command's usage block, translated, followed by the lines of the common options, on
// standard output (what --help prints).
void printUsage(const char *usage);

} // namespace cota::cli
