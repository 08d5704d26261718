// .xlsx through libxlsxwriter in constant-memory mode: rows go to disk as they come.

#include "grid_writer.h"
#include "utf8_p.h"

#include <QCoreApplication>
#include <QString>

#include <xlsxwriter.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace cota::sheets {

namespace {

constexpr std::size_t kMaxTextChars = 32767; // Excel's limit for one cell

// "erro ao gravar a planilha: " and the words of the library or system that failed.
[[noreturn]] void throwNotWritten(const QString &why)
{
    throw WriteError(QCoreApplication::translate("cota::sheets", "erro ao gravar a planilha: %1")
                         .arg(why)
                         .toStdString());
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Text as OOXML stores it: control characters XML cannot carry as _xHHHH_, a literal
// "_xHHHH_" protected by escaping its underscore, at most 32767 characters. Returns false
// when the text can go as it is.
bool prepareText(std::string_view text, std::string *out)
{
    // The first pass only looks for a reason to rewrite. When there is none, out is left untouched
    // and the caller has to use text itself.
    bool needed = !utf8::valid(text);
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        // Every byte except a UTF-8 continuation byte (10xxxxxx) counts, so "é", bytes C3 A9, is
        // one character.
        chars += (ch & 0xC0) != 0x80;
        // These conditions have to match the ones in the second pass, since a case missed here
        // returns early and goes out unescaped. The i + 6 test comes first so that the lookups
        // after it stay inside text.
        if ((ch < 0x20 && ch != '\t' && ch != '\n') || ch == '\r' ||
            (ch == '_' && i + 6 < text.size() && text[i + 1] == 'x' && isHex(text[i + 2]) &&
             isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == '_'))
            needed = true;
    }
    if (!needed && chars <= kMaxTextChars)
        return false;
    out->clear();
    chars = 0;
    static const char hex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        // Only a byte that can start a character is able to stop the loop, so the cut falls
        // between characters and not inside a multi-byte sequence.
        if ((ch & 0xC0) != 0x80 && ++chars > kMaxTextChars)
            break;
        // Only the leading underscore is replaced: "_x0041_" becomes "_x005F_x0041_", because '_'
        // is 5F and the remaining "x0041_" is copied as it stands. A reader then gets the literal
        // text back instead of "A".
        const bool literalEscape = ch == '_' && i + 6 < text.size() && text[i + 1] == 'x' &&
                                   isHex(text[i + 2]) && isHex(text[i + 3]) && isHex(text[i + 4]) &&
                                   isHex(text[i + 5]) && text[i + 6] == '_';
        if (ch >= 0x80) {
            std::uint32_t cp;
            const std::size_t len = utf8::decode(text, i, &cp);
            // i moves by one byte here, so each undecodable byte gets its own replacement
            // character and decoding resumes at the next byte.
            if (len == 0) {
                *out += "\xEF\xBF\xBD"; // U+FFFD for a byte that starts no valid character
            } else {
                out->append(text.substr(i, len));
                i += len - 1;
            }
        } else if ((ch < 0x20 && ch != '\t' && ch != '\n') || ch == '\r' || literalEscape) {
            *out += "_x00";
            *out += hex[ch >> 4];
            *out += hex[ch & 15];
            *out += '_';
        } else {
            *out += char(ch);
        }
    }
    return true;
}

// The file the library assembles the workbook in, in the temporary folder where it keeps its own
// scratch files, removed when done. libxlsxwriter prints its failures on standard error, with no
// way to silence them (short of redirecting the whole process's standard error, which would hide
// other threads' output in a host we do not own); the user's target is written by copy() below,
// so a full or failing disk there is reported by us alone.
class StagingFile
{
public:
    StagingFile()
    {
        std::error_code ignored;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(ignored);
        std::string name =
            (folder.empty() ? std::filesystem::path("/tmp") : folder) / "cota-xlsx-XXXXXX";
        const int fd = ::mkstemp(name.data());
        if (fd < 0) {
            const int error = errno;
            throw WriteError(QCoreApplication::translate(
                                 "cota::sheets", "não foi possível criar um arquivo temporário: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(error)))
                                 .toStdString());
        }
        ::close(fd);
        m_path = name;
    }
    ~StagingFile() { ::unlink(m_path.c_str()); }
    StagingFile(const StagingFile &) = delete;
    StagingFile &operator=(const StagingFile &) = delete;

    const std::string &path() const { return m_path; }

    // Copies the finished workbook into target, all of it or a WriteError (the caller names the
    // file: target may be a scratch file of its own).
    void copyTo(const std::string &target) const
    {
        const int in = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        int error = in < 0 || out < 0 ? errno : 0;
        char buffer[1 << 16];
        while (!error) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error = n < 0 ? errno : 0;
                break;
            }
            for (ssize_t done = 0; done < n && !error;) {
                const ssize_t w = ::write(out, buffer + done, std::size_t(n - done));
                if (w < 0 && errno != EINTR)
                    error = errno;
                else if (w > 0)
                    done += w;
            }
        }
        if (in >= 0)
            ::close(in);
        if (out >= 0 && ::close(out) != 0 && !error)
            error = errno;
        if (error)
            throwNotWritten(QString::fromLocal8Bit(std::strerror(error)));
    }

private:
    std::string m_path;
};

class XlsxWriter : public GridWriter
{
public:
    XlsxWriter(const std::string &path, const std::vector<GridColumn> &columns,
               const std::string &sheetName)
        : m_path(path)
        , m_columns(columns)
    {
        if (columns.size() > LXW_COL_MAX)
            throw WriteError(
                QCoreApplication::translate("cota::sheets", "colunas demais para o formato .xlsx")
                    .toStdString());
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        m_workbook = workbook_new_opt(m_staging.path().c_str(), &options);
        if (!m_workbook)
            throw WriteError(
                QCoreApplication::translate("cota::sheets", "não foi possível criar o arquivo %1")
                    .arg(QString::fromStdString(path))
                    .toStdString());
        m_sheet = workbook_add_worksheet(m_workbook, sheetName.c_str());
        if (!m_sheet)
            m_sheet = workbook_add_worksheet(m_workbook, nullptr);
        try {
            writeCaptions(columns);
        } catch (...) {
            workbook_close(m_workbook);
            throw;
        }
    }

    void writeCaptions(const std::vector<GridColumn> &columns)
    {
        lxw_format *caption = workbook_add_format(m_workbook);
        format_set_bold(caption);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            lxw_format *f = nullptr;
            const std::string nf = excelNumberFormat(columns[c]);
            if (!nf.empty()) {
                f = workbook_add_format(m_workbook);
                format_set_num_format(f, nf.c_str());
            }
            m_formats.push_back(f);
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), columnWidth(columns[c]),
                                 nullptr);
        }
        if (!hasCaptionRow(columns))
            return;
        const auto bands = bandCaptions(columns);
        if (!bands.empty()) {
            // a band's caption stands centred over all of its columns
            lxw_format *band = workbook_add_format(m_workbook);
            format_set_bold(band);
            format_set_align(band, LXW_ALIGN_CENTER);
            for (const BandRun &run : bands) {
                if (run.first == run.last) {
                    writeText(0, run.first, run.caption, band);
                    continue;
                }
                std::string text;
                const std::string *s = prepareText(run.caption, &text) ? &text : &run.caption;
                check(worksheet_merge_range(m_sheet, 0, lxw_col_t(run.first), 0,
                                            lxw_col_t(run.last), s->c_str(), band));
            }
        }
        const lxw_row_t captions = bands.empty() ? 0 : 1;
        for (std::size_t c = 0; c < columns.size(); ++c)
            writeText(captions, c, columns[c].caption, caption);
        m_row = captions + 1;
    }

    ~XlsxWriter() override
    {
        if (m_workbook)
            workbook_close(m_workbook); // an unfinished export still releases its memory
    }

    void addRow(std::span<const GridCell> cells) override
    {
        if (m_row >= LXW_ROW_MAX)
            throw WriteError(
                QCoreApplication::translate("cota::sheets", "linhas demais para o formato .xlsx")
                    .toStdString());
        const std::size_t n = std::min(cells.size(), m_columns.size());
        for (std::size_t c = 0; c < n; ++c) {
            const GridCell &cell = cells[c];
            switch (cell.kind) {
            case GridCell::Kind::Empty:
                break;
            case GridCell::Kind::Number:
                if (std::isfinite(cell.number))
                    check(worksheet_write_number(m_sheet, m_row, lxw_col_t(c), cell.number,
                                                 m_formats[c]));
                break;
            case GridCell::Kind::Text:
                writeText(m_row, c, cell.text, nullptr);
                break;
            case GridCell::Kind::Boolean:
                check(worksheet_write_boolean(m_sheet, m_row, lxw_col_t(c), cell.number != 0,
                                              nullptr));
                break;
            }
        }
        ++m_row;
    }

    void finish() override
    {
        lxw_workbook *wb = m_workbook;
        m_workbook = nullptr;
        const lxw_error e = workbook_close(wb);
        if (e != LXW_NO_ERROR)
            throwNotWritten(QString::fromUtf8(lxw_strerror(e)));
        m_staging.copyTo(m_path);
    }

private:
    void check(lxw_error e)
    {
        if (e != LXW_NO_ERROR)
            throwNotWritten(QString::fromUtf8(lxw_strerror(e)));
    }

    // Always a string cell: "=1+1", "+5", "-3", "@x" stay texts.
    void writeText(lxw_row_t row, std::size_t col, std::string_view text, lxw_format *format)
    {
        // The library needs a NUL-terminated string, which a string_view does not promise, so both
        // branches end up in m_text. A NUL inside the text has already become "_x0000_" and cannot
        // cut it short.
        const std::string *s = &m_text;
        if (!prepareText(text, &m_text)) {
            m_text.assign(text);
            s = &m_text;
        }
        check(worksheet_write_string(m_sheet, row, lxw_col_t(col), s->c_str(), format));
    }

    std::string m_path;
    StagingFile m_staging;
    std::vector<GridColumn> m_columns;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    // Owned by the workbook and not freed here; null means the column has no number format.
    std::vector<lxw_format *> m_formats;
    lxw_row_t m_row = 0;
    std::string m_text;
};

} // namespace

std::unique_ptr<GridWriter> createXlsxWriter(const std::string &path,
                                             const std::vector<GridColumn> &columns,
                                             const std::string &sheetName)
{
    return std::make_unique<XlsxWriter>(path, columns, sheetName);
}

} // namespace cota::sheets
