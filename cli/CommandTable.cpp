// veltro-cli's commands and options, written once.

#include "Arguments.h"
#include "Commands.h"

namespace
{
// The commands that meet a unit; the others read and print ({}). Fields: what the command
// writes into the unit, whether it only listens, whether the emulated unit's port is its
// port, whether --json prints one object a line.
constexpr CommandTraits sending { UnitWrite::mapping, false, true, true };
// Unlike sending, the emulated unit's port is not taken as upgrade's own port: as its help says,
// the command finds its unit, asks it into upgrade mode and then opens the upgrade port, so it
// does not stay on one port. UnitWrite::firmware keeps it apart from send, which writes a mapping.
// JSON comes as one object a line because the phases are reported while the transfer runs, with
// the result last; a single document could be printed only once the transfer was over.
constexpr CommandTraits upgrading { UnitWrite::firmware, false, false, true };
// These values belong to the command and do not change with its options: monitor with --emulate
// normal --play sends a mapping to the emulated unit, yet its traits still say that it writes
// nothing. One JSON object a line is needed here because listening may go on until Ctrl+C when
// neither --count nor --seconds is given, and each message has to appear as it arrives.
constexpr CommandTraits listening { UnitWrite::nothing, true, false, true };
constexpr CommandTraits comparing { UnitWrite::nothing, false, false, false, 2 }; // as diff(1)
// help: not a command of its own, but the program's help for the commands it names.
constexpr CommandTraits aboutCommands { UnitWrite::nothing, false, false, false, 1, false };

// The largest count of messages or seconds: nine digits.
constexpr int maxWholeNumber = 999999999;
} // namespace

// A row holds, in this order, the command's name, its one-line summary, its arguments, its long
// help, the options it takes, its traits and the function that runs it. To add a command, write
// its body, declare it in Commands.h and add a row here. The options are one string of names
// separated by spaces, and each must be spelled as in optionTable(). No row lists --help or
// --json: those two are marked in optionTable() instead. An empty options string, as for decode
// and help, means the command has no options of its own.
const std::vector<CommandSpec>& commandTable()
{
    // Neighbouring string literals join into one, so the commas alone separate the fields: a comma
    // lost or added inside a help text shifts what follows it into the wrong field. Line breaks
    // come only from \n, and a literal that ends without one runs on into the next. The space that
    // ends the first part of upgrade's options matters for the same reason: without it two names
    // would join as "--leave-upgrade-mode--emulate". Words in braces, such as {models} or {steps},
    // are stored as they stand and have to be replaced before the text is shown.
    static const std::vector<CommandSpec> commands {
        { "dump",
          "print the exact MIDI messages that sending the mapping puts on the port",
          "[FILE.veltro]",
          "Starts from the factory mapping (Tevrak 3, mode 2 Cubase), applies the model and the\n"
          "mode, loads FILE as the editor's Load does, and prints every MIDI message that\n"
          "sending would put on the port: one message per line, upper-case hex bytes. FILE may\n"
          "be a setup (FILE.veltroset), which carries its model and mode: --model and --mode may\n"
          "only name the same.",
          "--model --mode",
          {},
          dumpCommand },
        { "describe",
          "print what each control of a mapping file sends, as the editor shows it",
          "FILE.veltro",
          "Loads FILE as the editor's Load does and prints, for every control the editor's panel\n"
          "shows, in the panel's order, what it sends as the editor's boxes show it in the file's\n"
          "mode: message type (with the name the JSON gives it: \"2) CC (cc)\"), channel and value\n"
          "with its name, and the curve, octave, transposition, sustain or turning direction where\n"
          "the control has them (\"-\" where a box shows nothing). Boxes that would pass 80 columns\n"
          "go on the next line, under the first. A mapping file holds no model: the header says\n"
          "which one was assumed (--model's, or Tevrak 3). A setup (FILE.veltroset) holds its\n"
          "model and the mode it selects (--model may only name the same), and after that mode's\n"
          "controls the User Defined table it keeps, when it selects another mode.",
          "--model",
          {},
          describeCommand },
        { "send", "send the mapping to a MIDI output port", "[FILE.veltro]",
          "Sends the mapping, prepared as for dump, to the MIDI output port NAME and prints\n"
          "\"Done!\" or the reason it failed. A unit takes a mapping for its own model only: a\n"
          "port whose name names a model of the line (\"Tevrak 8X MIDI\") gives the model, and a\n"
          "--model that names another is a usage error; --model counts for other ports. A unit\n"
          "waiting in firmware upgrade mode takes no mapping: the port of one is refused with the\n"
          "commands that finish its upgrade or let it leave upgrade mode. A setup\n"
          "(FILE.veltroset) is sent as the editor sends it: its mode selected, its User Defined\n"
          "table, keyboard, pedals and wheels; its model must be the port's.",
          "--model --mode --port --emulate --record", sending, sendCommand },
        { "ports",
          "list MIDI output and input ports",
          "",
          "Prints \"Outputs:\" and the MIDI output ports, then \"Inputs:\" and the MIDI input ports,\n"
          "one name a line indented by two spaces (\"none\" after a header with no ports), or \"No MIDI\n"
          "ports found.\" when there are none at all. Without a MIDI system (on Linux, no ALSA\n"
          "sequencer) it says \"no MIDI system: the ALSA sequencer is not available; load the\n"
          "snd-seq module\" instead: no port can be listed then, whatever is plugged in.",
          "--model --emulate",
          {},
          portsCommand },
        { "firmware-dump",
          "print the exact MIDI messages a firmware upgrade writes to a unit",
          "FILE.bin",
          "Runs the upgrade wizard's firmware transfer (connect, erase, write, reset) for the\n"
          "model's product against an emulated unit that answers every command at once, and\n"
          "prints every MIDI message the unit received: one message per line, upper-case hex\n"
          "bytes. The pauses between messages are skipped; the bytes are the same. A file the\n"
          "transfer refuses, or one that is text (a web page, a README renamed), prints the\n"
          "reason on standard error, with exit code 1; --force takes the text anyway.",
          "--model --force",
          {},
          firmwareDumpCommand },
        { "upgrade", "write new firmware into the connected unit", "",
          "Runs the upgrade wizard's steps without dialogs: checks the firmware (--file, or the\n"
          "version --version, by default the newest, downloaded whole from the firmware server\n"
          "with --server) before any unit is touched, finds the unit (the only one of the model,\n"
          "or the one on --port), asks it into upgrade mode, opens its upgrade port and writes\n"
          "the firmware. Refuses when no unit or more than one unit matches. Prints each phase\n"
          "on a line; on a terminal, a bar shows the transfer and the time left.\n"
          "\n"
          "An image that is text (a web page, an XML document, a README renamed) is refused,\n"
          "as a file named for another model is, unless --force is given. The warning asked\n"
          "before anything is sent names the image's size and CRC-32.\n"
          "\n"
          "A unit left waiting in upgrade mode (a transfer cut short, a power cut) is written with\n"
          "--recover, taken as the model named, or let go with --leave-upgrade-mode.\n"
          "\n"
          "Exit codes: 0 the firmware was written, 1 failed with the unit in normal mode, 2 usage,\n"
          "3 a unit is left waiting in upgrade mode, 130 stopped by a signal before anything was\n"
          "sent to a unit.",
          "--model --port --file --server --version --server-url --yes --force --recover --leave-upgrade-mode "
          "--emulate --record",
          upgrading, upgradeCommand },
        { "decode",
          "print what the controller takes from a stream in dump's format",
          "[FILE|-]",
          "Reads MIDI messages as \"veltro-cli dump\" prints them (one per line, hex bytes) from FILE\n"
          "or standard input and prints what the controller takes from them: the product and the\n"
          "mode, the keyboard header, the four pedal and wheel records and the 25 User Defined\n"
          "records, then every departure from the protocol with its line. Exits 0 only for one\n"
          "complete, valid mapping transfer: \"veltro-cli dump | veltro-cli decode\" does.",
          "",
          {},
          decodeCommand },
        { "monitor", "print what the controller sends, and which control sends it", "",
          "Listens to the controller's MIDI input port (the only one of the line, or --port) and\n"
          "prints each message as it arrives: the seconds since it began listening, the bytes and\n"
          "what they are (note on or off with the note and velocity, controller and value, program\n"
          "change, pitch bend, system exclusive with its length), channel 1 to 16. With --mapping,\n"
          "each line also names the control whose record sends that message in the file's mode\n"
          "(\"Flip (or a key)\" when a key plays it too), or \"not in this mapping\"; a setup\n"
          "names them in the mode it selects, and only on the port of a unit of its model. Ctrl+C,\n"
          "--count or --seconds ends it with a summary line: the messages seen, by kind. A unit\n"
          "waiting in firmware upgrade mode plays nothing: it is named with the commands that\n"
          "finish its upgrade or let it leave upgrade mode.\n"
          "\n"
          "With --emulate normal --play, the mapping (--mapping, or the factory one) goes to an\n"
          "emulated unit, which then moves every control it has a record for, once; the command\n"
          "exits 0 only when every message was named as the control that sent it.",
          "--model --port --emulate --record --mapping --count --seconds --play", listening, monitorCommand },
        { "script",
          "write mappings by rule: run a program in veltro-cli's small list language",
          "[FILE|-]",
          "Runs the program in FILE (or standard input with -), or the one expression -e gives, against\n"
          "the mapping engine as dump starts it: the factory mapping, Tevrak 3, mode 2 (Cubase). What\n"
          "the program displays is printed; with -e, the value of each top-level expression is printed\n"
          "too, one a line, as write prints it (strings in quotes), so that each reads back as the same\n"
          "value; display prints strings bare. With --json, one document holds the values, what was\n"
          "displayed, the files saved with their modes and any error with its kind, line and column.\n"
          "\n"
          "The language: integers (64-bit; overflow and division by zero are errors), strings with\n"
          "\\n \\t \\r \\\\ and \\\" escapes, symbols, lists, #t and #f, 'x for (quote x), and ; comments.\n"
          "Special forms: quote, if, define (a value, or (define (f args...) body...)), lambda (a\n"
          "closure; (lambda args ...) takes any number), begin, let, set!. Functions:\n"
          "{scriptFunctions}.\n"
          "\n"
          "The mapping: (model N) with N one of {models}; (mode M) with M a number 1 to 11 or a name,\n"
          "as --mode takes it; (set-control! ID TYPE CHANNEL VALUE) sets the control numbered ID (1\n"
          "to 35), or with the legend ID as describe prints it (\"Flip\", \"Sus\", \"Pan 1\"), in the current mode, "
          "TYPE one of \"note\", \"cc\", \"program\", \"pitch-bend\",\n"
          "CHANNEL 1 to 16, VALUE one the editor's Message box offers, and only where the editor's\n"
          "boxes can be changed (the buttons but Master, the jog wheel and the fader in User Defined\n"
          "mode, the pedals and wheels in every mode); (control ID) returns (TYPE CHANNEL VALUE) as\n"
          "the editor's boxes show them; a legend that in another case is two controls' (\"rec\": Rec\n"
          "and REC) is an error naming both; (set-keyboard! CHANNEL CURVE OCTAVE TRANSPOSITION) sets\n"
          "the keyboard's boxes in every mode (CURVE 1 to 7, OCTAVE and TRANSPOSITION -4 to 8) and\n"
          "(keyboard) returns them; (set-sustain! \"Sus\" POLARITY), POLARITY \"by treading\" or \"by\n"
          "loosening\", and (sustain \"Sus\"); (set-clockwise! ID YES) for the Jog Wheel (18) and Jog\n"
          "(20), only in User Defined mode, YES #t (Yes) or #f (No), and (clockwise ID); the keyboard,\n"
          "pedals and wheels are shared by every mode, and a file of any mode carries them; (controls)\n"
          "returns each control's (ID \"legend\"); (load\n"
          "\"F.veltro\") loads as the editor's Load does, a setup (\"F.veltroset\") too; (save \"F.veltro\") saves as "
          "its Save does\n"
          "(a name that is empty, ., .. or ends in / is refused), but never over an existing file or\n"
          "symbolic link, even one to a missing file, unless (save \"F.veltro\" 'replace), never over\n"
          "the program being run, and as the\n"
          "Save does names the mode the file holds, on standard error (\"7) User Defined (MCP) saved\n"
          "to /home/me/F.veltro\"; with --json in the document's \"saved\"); (save-setup\n"
          "\"F.veltroset\") saves the whole setup as Save Setup does (the model, the mode, the User\n"
          "Defined table with the keyboard, pedals and wheels), with the same care for what is there;\n"
          "(dump) prints what dump\n"
          "prints. Nothing else reaches files, processes or the network.\n"
          "\n"
          "Limits make any program safe: {readerDepth} lists and quotes inside each other in the source, "
          "{evaluationDepth}\n"
          "calls waiting for a value (calls in tail position of if, begin, let and a function's body\n"
          "do not wait), {steps} steps (each evaluation, and each value a built-in walks), {memoryBytes} of\n"
          "memory (values, strings and names by their bytes, frames, and the lists calls work on),\n"
          "{stringBytes} a string or name, {sourceAndOutputBytes}, values {valueDepth} lists deep to print\n"
          "or compare; reaching one stops the program with an error that names it. A NUL byte in\n"
          "the source is an error. Errors name the line and column, and exit with 1; an error while\n"
          "running names the innermost call that failed and the function it is in, then the first\n"
          "calls that waited on it. A wrong argument to a mapping function says which it is.",
          "--expression",
          {},
          scriptCommand },
        { "diff", "print how two mapping files differ, as the editor would show and send them", "A.veltro B.veltro",
          "Loads each file as describe does, from the factory mapping, and prints the files' modes\n"
          "when they differ, then one line for each box of a control that shows something else:\n"
          "the control's legend and id, the box, and what it shows in A -> in B. Files that differ\n"
          "only in how their XML is written are equal. Setups (.veltroset) are compared by their\n"
          "models too, and by the User Defined table each keeps (its lines begin \"User Defined\n"
          "(MCP): \") where one selects another mode. Exit codes, as diff(1): 0 the same, 1 they\n"
          "differ, 2 usage or a file that does not load.",
          "--model", comparing, diffCommand },
        { "card",
          "write a card of a mapping file to print: the controller's picture and what each control sends",
          "FILE.veltro",
          "Loads FILE as describe does and writes --out, an SVG (its texts kept as text) or a PNG\n"
          "(300 dots an inch), by the name's extension: a page of 279.4 x 210 mm, which a landscape\n"
          "A4 or Letter page holds, with the model's keyboard and the panel as the editor draws\n"
          "them, each control's id on it, and for each control its legend and what its boxes show in\n"
          "the file's mode, in describe's words; a setup's card adds to each control its row of the\n"
          "User Defined table the setup keeps, where it selects another mode. An existing --out is\n"
          "replaced only when it is a card written earlier and not FILE itself; anything else is\n"
          "refused, left as it was.",
          "--model --mode --out",
          {},
          cardCommand },
        { "catalogue",
          "list the firmware versions the server offers for a model",
          "",
          "Lists the firmware versions the server offers for the model, one per line: the name\n"
          "and version as the wizard shows them, a tab, and the download address.",
          "--model --server-url",
          {},
          catalogueCommand },
        { "help", "print the help of the commands named", "COMMAND...",
          "Prints the help of each command named, in turn, or without one the program's help.", "", aboutCommands,
          helpCommand },
    };
    // The vector is built on the first call and is const, so its rows do not move afterwards: a
    // reference or pointer to a row stays good until the program's statics are destroyed. Later
    // calls return the same rows without building them again.
    return commands;
}

// A row gives the long name, the one-letter name or 0, the word that stands for the value in the
// help, the help text, whether the option goes with every command, the kind of value and the
// member of Options that receives it. Flags have nullptr for the value's word and the other kinds
// have a word, so keep the two in step when adding a row. Only --help and --json are marked as
// going with every command; any other option must also be named in the rows of commandTable() that
// take it.
const std::vector<OptionSpec>& optionTable()
{
    // The fields after the Options member may be left out at the end of a row but not skipped in
    // the middle, since they are matched by position: --expression writes nullptr, 0, 0 only to
    // reach its last two texts. --count and --seconds use the two numbers as bounds, 1 to
    // 999999999, which fits a 32-bit int. The defaults named in the help, model 3 and mode 2, are
    // only words here: the rows set no value, so a change of default must be made both in this
    // text and where the default is set.
    static const std::vector<OptionSpec> options {
        { "--help", 'h', nullptr, "print this help and exit", true, OptionKind::flag, &Options::help },
        { "--expression", 'e', "EXPR", "run this expression instead of a file, and print its value", false,
          OptionKind::text, &Options::expression, nullptr, 0, 0, "gives the program",
          "one -e holds any number of expressions" },
        { "--model", 0, "N",
          "the model, by the number printed on it: {models} (default 3); send, upgrade and monitor take "
          "it from a port that names one (as the emulated unit's and a recording's do), and refuse another",
          false, OptionKind::model, &Options::productId },
        { "--mode", 0, "MODE",
          "the host mode, by its number as the editor shows it (1 to 11) or its name, any case, with or "
          "without the bracketed part: {modes} (default 2, Cubase); with a FILE, it must be the file's own mode",
          false, OptionKind::mode, &Options::modeIndex },
        { "--port", 0, "NAME",
          "the MIDI port, as \"veltro-cli ports\" prints it, or the start of its name in any case when "
          "only one port starts so",
          false, OptionKind::text, &Options::portName, "a port name" },
        { "--json", 0, nullptr,
          "print JSON only, on standard output, errors included (as {\"error\": {\"code\": EXIT CODE, "
          "\"message\": ...}}): one document, or for {reportingAsTheyGo} one object a line with the result "
          "last (upgrade --json needs --yes); the schemas are in the source's cli/schemas",
          true, OptionKind::flag, &Options::json },
        { "--file", 0, "FILE.bin", "the firmware file to write", false, OptionKind::file, &Options::file,
          "a firmware file" },
        { "--server", 0, nullptr, "take the firmware from the firmware server", false, OptionKind::flag,
          &Options::fromServer },
        { "--version", 0, "V", "with --server: the version to take (default the newest)", false, OptionKind::text,
          &Options::version, "a firmware version from the catalogue" },
        { "--server-url", 0, "URL", "another firmware server (an https address)", false, OptionKind::httpsAddress,
          &Options::serverUrl },
        { "--yes", 0, nullptr, "answer the wizard's questions (the launch warning among them) with yes", false,
          OptionKind::flag, &Options::assumeYes },
        { "--force", 0, nullptr,
          "take a firmware image named for another model of the line, or one that is text (a web page, a "
          "README renamed), which is refused otherwise",
          false, OptionKind::flag, &Options::force },
        { "--recover", 0, nullptr,
          "write a unit left waiting in upgrade mode, taken as the model --model names (needed)", false,
          OptionKind::flag, &Options::recover },
        { "--leave-upgrade-mode", 0, nullptr, "let every unit waiting in upgrade mode go, and nothing else", false,
          OptionKind::flag, &Options::leaveUpgradeMode },
        { "--emulate", 0, "normal|upgrade|FILE.jsonl",
          "rehearse without the controller: one emulated unit of --model, in normal mode or already in "
          "upgrade mode, stands in for the system's MIDI ports; the command runs exactly as on hardware, "
          "and after send and upgrade a last line says what the unit now holds; a FILE written by --record "
          "plays that unit back instead, answering the program as the unit answered and saying what it said "
          "unasked at its recorded time, and the command fails at the first message that differs from the "
          "recording or when recorded messages are left unsent (for monitor: unplayed), saying so before "
          "what the command then failed at, in one error with --json; given once",
          false, OptionKind::emulation, &Options::emulate, "normal, upgrade or a recording" },
        { "--record", 0, "FILE.jsonl",
          "write every message sent and received, with its port and time, and every change of the port "
          "lists, to FILE as it happens (JSON Lines; the schema is cli/schemas/recording.schema.json); an "
          "existing FILE is replaced only when it is an earlier recording (a regular file, or a link to one, "
          "starting with a recording's header line, not write-protected, not being recorded into by "
          "another command) and is not one of the command's own files; anything else is refused before "
          "anything is sent",
          false, OptionKind::file, &Options::record, "a file to write" },
        { "--out", 0, "CARD.svg|CARD.png", "the card to write: SVG or PNG by the extension", false, OptionKind::file,
          &Options::out, "a file to write" },
        { "--mapping", 0, "FILE.veltro",
          "name each message's control from this mapping file (or setup, FILE.veltroset), in its mode", false,
          OptionKind::file, &Options::mapping, "a mapping or setup file" },
        { "--count", 0, "N", "stop after N messages", false, OptionKind::wholeNumber, &Options::count, nullptr, 1,
          maxWholeNumber },
        { "--seconds", 0, "S", "stop after S seconds", false, OptionKind::wholeNumber, &Options::seconds, nullptr, 1,
          maxWholeNumber },
        { "--play", 0, nullptr,
          "with --emulate normal: send the mapping to the emulated unit and move each of its controls once", false,
          OptionKind::flag, &Options::play },
    };
    // As with commandTable(), callers share one table that lives as long as the program. The
    // member pointers in it name places in the Options type, not in one object, so the same rows
    // serve for any Options that is filled.
    return options;
}
