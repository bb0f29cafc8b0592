// SPDX-License-Identifier: GPL-3.0-or-later
// orbisan-table: the calculator's figures for a table of cases. Each row of
// the CSV input is typed into the form as into the window, and comes out
// with the window's texts for its results; data goes to standard output,
// messages to standard error, and the exit status says how it went.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "csv_output.h"
#include "csv_reader.h"
#include "form_case.h"
#include "sweep.h"
#include "table_columns.h"

namespace orbisan {
namespace {

constexpr const char* Program = "orbisan-table";
// Shown in messages about the input's lines in place of the operand "-".
constexpr const char* StandardInputName = "(standard input)";

// The worst that happened decides the exit status.
enum class Outcome { Figures = 0, Rejected = 1, Trouble = 2 };

// Compares the numbers of the enumerators, so these must rise with severity; they are also the
// exit statuses. A good row after a bad one changes nothing.
void Worsen(Outcome& outcome, Outcome happened) {
  if (static_cast<int>(happened) > static_cast<int>(outcome)) outcome = happened;
}

// Standard error is unbuffered: each message goes out whole, at once.
void Say(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }

// The column names, options and statuses are written out by hand here and must be changed together
// with the code that defines them.
constexpr const char* Help =
    "Usage: orbisan-table [--over INPUT=START:STOP:STEP] [FILE...]\n"
    "       orbisan-table [--over INPUT=START:STOP:STEP] NAME=VALUE...\n"
    "\n"
    "Works out each case of a CSV table as the Orbisan window would: the row's\n"
    "texts are typed into a fresh window's fields in their tab order, the Type\n"
    "is chosen, Run and Compute are pressed. Writes the table on standard output\n"
    "with the window's texts added: VLimit, Armor, BHN, Std. dev, 50% Zone, and\n"
    "a status, empty or saying why the row has no results.\n"
    "\n"
    "Input columns, named by the window's labels (any other column is copied):\n"
    "  \"F(e/d,a)\" (in quotes, for its comma), mass, diameter, e/d,\n"
    "  tensile strength, angle, Mean Dispersion, Type (Distance, Minutes, Mils)\n"
    "A column left out keeps the window's start-up text. With no FILE, or with\n"
    "FILE -, reads standard input, which must not be a terminal.\n"
    "\n"
    "  NAME=VALUE   one case from the command line, such as mass=16 angle=60\n"
    "  --over angle=0:60:1, --over e/d=0.1:5:0.1\n"
    "               each case once for every value of the range, one row each\n"
    "  --help       this text\n"
    "  --version    the version\n"
    "\n"
    "Exit status: 0 when every row has results, 1 when a row was rejected or\n"
    "faulted, 2 for a usage error, unreadable or malformed input, or a write\n"
    "error. More in man orbisan-table.\n";

// Stands outside the std::exception family, so the handlers in TableRun::File let it pass and it
// ends the run in Main, with status 2.
class UsageError {
public:
  explicit UsageError(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }

private:
  std::string message_;
};

struct SweepOption {
  SweepQuantity Quantity;
  DecimalSteps Steps;
};

// A row's fields: a record of the CSV reader, or the NAME=VALUE arguments.
class Fields {
public:
  // Exactly one of the two pointers is set, by the constructor used. Nothing is copied: the reader
  // or the vector must outlive this object, and with a reader the fields are those of its current
  // record.
  explicit Fields(const CsvReader& reader) : reader_(&reader) {}
  explicit Fields(const std::vector<std::string_view>& values) : values_(&values) {}

  std::size_t Count() const { return reader_ != nullptr ? reader_->FieldCount() : values_->size(); }
  std::string_view Text(std::size_t index) const {
    return reader_ != nullptr ? reader_->Field(index) : (*values_)[index];
  }
  // Only the reader knows which fields hold nothing to quote, and which
  // are ASCII.
  bool MayNeedQuotes(std::size_t index) const { return reader_ == nullptr || reader_->MayNeedQuotes(index); }
  // False for command-line values even if they are ASCII; FormCase then looks at their bytes
  // itself.
  bool KnownAscii(std::size_t index) const { return reader_ != nullptr && reader_->IsAscii(index); }

private:
  const CsvReader* reader_ = nullptr;
  const std::vector<std::string_view>* values_ = nullptr;
};

struct Options {
  bool Help = false;
  bool Version = false;
  std::optional<SweepOption> Over;
  std::vector<std::string> Files;
  // All the pairs together make one case, each pair being one column of it.
  std::vector<std::pair<std::string, std::string>> Cases;
};

std::string InputNames() {
  std::string names;
  for (const EntryField& field : EntryFields) names.append(field.Label).append(", ");
  return names.append(TypeColumnName);
}

SweepOption ReadOver(std::string_view over) {
  const auto equals = over.find('=');
  // Without an equals sign the name is empty and matches neither input, so the text after the sign
  // is only taken where there is one. For "angle=0:60:1" the name is "angle" and the range
  // "0:60:1".
  const std::string_view name = over.substr(0, equals == std::string_view::npos ? 0 : equals);
  for (SweepQuantity quantity : {SweepQuantity::Angle, SweepQuantity::Ratio}) {
    if (name != SweptField(quantity).Label) continue;
    std::string error;
    auto steps = DecimalSteps::Read(over.substr(equals + 1), error);
    if (!steps) throw UsageError("--over " + std::string(over) + ": " + error);
    return {quantity, *steps};
  }
  throw UsageError("--over takes angle=START:STOP:STEP or e/d=START:STOP:STEP, not \"" + std::string(over) + "\"");
}

// A NAME=VALUE argument whose name is no input is a file's name only if
// there is such a file.
bool IsCase(const std::string& argument) {
  const auto equals = argument.find('=');
  if (equals == std::string::npos) return false;
  const std::string_view name = std::string_view(argument).substr(0, equals);
  // A known input wins over a file of the same name: mass=16 is a case even if such a file exists.
  // The file can still be named as ./mass=16, whose part before the sign is no input.
  if (InputNamed(name)) return true;
  // Asks only whether the file exists. One that exists but cannot be read is still taken as a
  // file, and opening it then gives the message.
  if (::access(argument.c_str(), F_OK) == 0) return false;
  std::string message = "no input is named \"" + std::string(name) + "\" (in " + argument + ")";
  if (const auto lookalike = LookalikeOf(name)) {
    message += ": did you mean \"" + std::string(*lookalike) + "\"?";
  } else {
    message += "; the inputs are " + InputNames();
  }
  throw UsageError(message);
}

Options ReadOptions(int argc, char** argv) {
  Options options;
  bool operandsOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // A lone "-" is an operand and stands for standard input. After "--" an argument with a
    // leading dash is an operand too, though it is still tested for being a NAME=VALUE case.
    if (!operandsOnly && argument.size() > 1 && argument[0] == '-') {
      if (argument == "--") {
        operandsOnly = true;
      } else if (argument == "--help" || argument == "-h") {
        options.Help = true;
      } else if (argument == "--version") {
        options.Version = true;
      } else if (argument == "--over" || argument.rfind("--over=", 0) == 0) {
        if (options.Over) throw UsageError("--over may be given once");
        if (argument == "--over" && i + 1 == argc) throw UsageError("--over needs a range, such as angle=0:60:1");
        // In the first form the range is the next argument, which the increment also takes out of
        // the loop; the check above made sure that there is one. In the second it follows the 7
        // characters of "--over=".
        options.Over = ReadOver(argument == "--over" ? std::string_view(argv[++i]) : std::string_view(argument).substr(7));
      } else {
        throw UsageError("unknown option " + argument);
      }
      continue;
    }
    if (IsCase(argument)) {
      // Split at the first equals sign, so a value may contain more of them. IsCase has found one
      // already.
      const auto equals = argument.find('=');
      options.Cases.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
    } else {
      options.Files.push_back(argument);
    }
  }
  if (!options.Files.empty() && !options.Cases.empty()) {
    throw UsageError("give either files or NAME=VALUE cases, not both");
  }
  // Each name is compared with those before it, so the message comes at the second use. These
  // checks wait until all arguments are read because --over may stand after the cases.
  for (std::size_t i = 0; i < options.Cases.size(); ++i) {
    const std::string& name = options.Cases[i].first;
    for (std::size_t j = 0; j < i; ++j) {
      if (options.Cases[j].first == name) throw UsageError(name + " is given twice");
    }
    if (options.Over && name == SweptField(options.Over->Quantity).Label) {
      throw UsageError(name + " takes the values of --over; give it no value of its own");
    }
  }
  return options;
}

// Standard input or a named file, read with the output written out before
// each read that may wait: a pipe's reader sees every row whose input has
// come, whenever the next comes.
class InputFile : public ByteSource {
public:
  // The descriptor is only borrowed: TableRun::File opens it and closes it.
  InputFile(int descriptor, CsvOutput& output) : descriptor_(descriptor), output_(output) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    // Without this, rows could sit in the buffer while the read waits for a slow writer. A failure
    // to write can therefore come out of a read.
    output_.Flush();
    for (;;) {
      const ssize_t read = ::read(descriptor_, buffer, size);
      // Zero is the end of the input and is passed on as such. A read that a signal interrupted is
      // repeated; other errors become a system_error, which TableRun::File reports.
      if (read >= 0) return static_cast<std::size_t>(read);
      if (errno != EINTR) throw std::system_error(errno, std::generic_category());
    }
  }

private:
  int descriptor_;
  CsvOutput& output_;
};

// The input's columns are written as they came, the swept input's column
// holding each point, added after them if the input had none.
class TableRun {
public:
  // Both are kept as references and must outlive the run. One run covers all the files, so that
  // they share one header and one outcome.
  TableRun(const Options& options, CsvOutput& output) : options_(options), output_(output) {}

  Outcome Result() const { return outcome_; }

  void Cases() {
    std::vector<std::string_view> names;
    std::vector<std::string_view> values;
    for (const auto& [name, value] : options_.Cases) {
      names.push_back(name);
      values.push_back(value);
    }
    // Columns that cannot be mapped are a usage error here, since the names came from the command
    // line; in a file the same fault is reported with its line.
    std::string error;
    const std::optional<ColumnMap> map = MapColumns(names, error);
    if (!map) throw UsageError(error);
    Header(names, *map);
    Row(Fields(values), *map);
  }

  void File(const std::string& name) {
    const bool standardInput = name == "-";
    const std::string shown = standardInput ? StandardInputName : name;
    const int descriptor = standardInput ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened sets status 2 but does not stop the run: Main goes on with the
    // next one.
    if (descriptor < 0) {
      Trouble(std::string(Program) + ": cannot open " + name + ": " + std::strerror(errno));
      return;
    }
    InputFile input(descriptor, output_);
    try {
      Table(shown, input);
    } catch (const WriteError&) {
      // The output is shared by all files, so a write error must reach Main and end the run.
      // Handled below, it would be reported as an input that cannot be read.
      throw;
    } catch (const std::system_error& error) {
      // Rows read before the error have been handled already and stay in the output; the run goes
      // on with the next file.
      Trouble(std::string(Program) + ": cannot read " + shown + ": " + error.code().message());
    }
    // Standard input was not opened here and stays open.
    if (!standardInput) ::close(descriptor);
  }

private:
  void Trouble(const std::string& message) {
    Say(message);
    Worsen(outcome_, Outcome::Trouble);
  }

  void Table(const std::string& shown, InputFile& input) {
    CsvReader reader(input);
    CsvReader::Step step = reader.Next();
    if (step == CsvReader::Step::End) {
      Trouble(shown + ":1: empty file: the first line must name the columns");
      return;
    }
    // An error in the header gives up the whole file, because the columns are unknown without it.
    // An error in a later row costs only that row.
    if (step == CsvReader::Step::Error) {
      Trouble(shown + ":" + std::to_string(reader.Line()) + ": " + reader.Message());
      return;
    }
    // These views belong to the reader's current record. They are used up to the header check, and
    // after that only their number counts, before Next moves on.
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < reader.FieldCount(); ++i) names.push_back(reader.Field(i));
    std::string error;
    const std::optional<ColumnMap> map = MapColumns(names, error);
    if (!map) {
      Trouble(shown + ":" + std::to_string(reader.Line()) + ": " + error);
      return;
    }
    // The first file with a usable header decides the columns of the output. If an earlier file
    // failed before this point, the next one takes its place.
    if (!headerWritten_) {
      firstTable_ = shown;
      // The names must be the same and in the same order, as the rows of all files go out under
      // one header.
      Header(names, *map);
    } else if (!std::equal(names.begin(), names.end(), header_.begin(), header_.end())) {
      Trouble(shown + ":" + std::to_string(reader.Line()) + ": the columns are not those of " + firstTable_);
      return;
    }
    // From here on a row with another number of fields is an error step, so Row can take the
    // mapped columns to be there.
    reader.ExpectFields(names.size());
    while ((step = reader.Next()) != CsvReader::Step::End) {
      if (step == CsvReader::Step::Error) {
        Trouble(shown + ":" + std::to_string(reader.Line()) + ": " + reader.Message());
        continue;
      }
      Row(Fields(reader), *map);
    }
  }

  void Header(const std::vector<std::string_view>& names, const ColumnMap& map) {
    // Copied, because the names are views into a reader that is gone when the next file is
    // compared.
    header_.assign(names.begin(), names.end());
    headerWritten_ = true;
    sweptColumn_ = ColumnMap::Absent;
    if (options_.Over) {
      // This may be Absent as well, when the input has no column for the swept quantity; the
      // column is then added after the others.
      sweptColumn_ = map.Entries[SweptIndex()];
    }
    for (std::string_view name : names) output_.Field(name);
    // Write adds the point under the same condition and in the same place; the two must stay
    // alike, or the values would slip out from under their names.
    if (options_.Over && sweptColumn_ == ColumnMap::Absent) output_.Field(SweptField(options_.Over->Quantity).Label);
    for (const ResultFormat& result : TableResults) output_.Field(ResultColumnName(result));
    output_.Field(StatusColumnName);
    output_.EndRow();
  }

  std::size_t SweptIndex() const {
    const EntryField& swept = SweptField(options_.Over->Quantity);
    // The distance between two pointers into the same array is the field's index. Call it only
    // with --over given, since the option is read without a check.
    return static_cast<std::size_t>(&swept - EntryFields.data());
  }

  void Row(const Fields& fields, const ColumnMap& map) {
    for (std::size_t i = 0; i < EntryFields.size(); ++i) {
      // The texts are reused from row to row, so an entry without a column is emptied here. Its
      // KnownAscii flag may stay as it was, because FormCase skips an absent entry before it looks
      // at the flag.
      texts_.Entries[i].reset();
      if (map.Entries[i] == ColumnMap::Absent) continue;
      texts_.Entries[i] = fields.Text(map.Entries[i]);
      texts_.KnownAscii[i] = fields.KnownAscii(map.Entries[i]);
    }
    texts_.Type.reset();
    if (map.Type != ColumnMap::Absent) texts_.Type = fields.Text(map.Type);
    if (!options_.Over) {
      form_.Calculate(texts_, figures_);
      Write(fields, std::string_view(), figures_);
      return;
    }
    const SweepOption& over = *options_.Over;
    // The swept case is kept apart from figures_, since each point starts from a copy of it and
    // overwrites only its own figures.
    form_.CalculateForSweep(texts_, over.Quantity, sweptCase_);
    for (std::uint64_t i = 0; i < over.Steps.Count(); ++i) {
      std::string point = over.Steps.Text(i);
      form_.CalculatePoint(sweptCase_, over.Quantity, point, figures_);
      // If the case itself was rejected, its points still get a row each, all with the status of
      // the case.
      Write(fields, point, figures_);
    }
  }

  // Sweep points are plain decimals, and result texts digits, points,
  // minus signs and letters.
  void Write(const Fields& fields, std::string_view point, const CaseFigures& figures) {
    for (std::size_t i = 0; i < fields.Count(); ++i) {
      // The row's own text in the swept column is replaced by the point. Without a sweep
      // sweptColumn_ stays Absent, and the fields go out as they came.
      if (i == sweptColumn_) {
        output_.PlainField(point);
      } else if (fields.MayNeedQuotes(i)) {
        output_.Field(fields.Text(i));
      } else {
        output_.PlainField(fields.Text(i));
      }
    }
    if (options_.Over && sweptColumn_ == ColumnMap::Absent) output_.PlainField(point);
    for (std::string_view result : figures.Results) output_.PlainField(result);
    // A status may begin with a column name that has a comma in it, such as "F(e/d,a)", so it does
    // not go out as a plain field.
    output_.Field(figures.Status);
    output_.EndRow();
    if (!figures.Status.empty()) Worsen(outcome_, Outcome::Rejected);
  }

  const Options& options_;
  CsvOutput& output_;
  // Only Worsen changes this, so it cannot get better during a run.
  Outcome outcome_ = Outcome::Figures;
  bool headerWritten_ = false;
  // The column names of the first usable table, and in firstTable_ its name for the message about
  // a file that differs.
  std::vector<std::string> header_;
  std::string firstTable_;
  std::size_t sweptColumn_ = ColumnMap::Absent;
  // figures_ and sweptCase_ hold views into this form, so they are good only until it works out
  // another case; Row writes each line before that.
  FormCase form_;
  RowTexts texts_;
  CaseFigures figures_;
  CaseFigures sweptCase_;
};

int Main(int argc, char** argv) {
  // A reader that goes away is a write error like any other, with a
  // message and status 2, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  CsvOutput output(STDOUT_FILENO);
  try {
    const Options options = ReadOptions(argc, argv);
    // The arguments have all been read by now, so an unknown option beside --help is still a usage
    // error. With both options given, the help is what is written.
    if (options.Help || options.Version) {
      output.Text(options.Help ? Help : "orbisan-table " ORBISAN_VERSION "\n");
      output.Flush();
      return 0;
    }
    TableRun run(options, output);
    if (!options.Cases.empty()) {
      run.Cases();
    } else {
      std::vector<std::string> files = options.Files;
      if (files.empty()) {
        // Someone who starts the program without arguments at a terminal gets a message at once,
        // not a program that seems to hang while it waits for input.
        if (::isatty(STDIN_FILENO)) {
          throw UsageError("no input: name a CSV file, pipe one in, or give a case as NAME=VALUE");
        }
        files.push_back("-");
      }
      for (const std::string& file : files) run.File(file);
    }
    // Writes out the rows since the last read. It has to stand inside the try and before the
    // return, so that a failure here gives a message and status 2 instead of the status of the
    // rows.
    output.Flush();
    return static_cast<int>(run.Result());
  } catch (const UsageError& error) {
    Say(std::string(Program) + ": " + error.Message() + " (" + Program + " --help tells more)");
    return static_cast<int>(Outcome::Trouble);
  } catch (const WriteError& error) {
    Say(std::string(Program) + ": cannot write the output: " + error.code().message());
    return static_cast<int>(Outcome::Trouble);
  }
}

}  // namespace
}  // namespace orbisan

int main(int argc, char** argv) { return orbisan::Main(argc, argv); }
