#!/usr/bin/env python3
"""Runs every veltro-cli command with --json, errors included, and validates what it prints
against the command's schema in cli/schemas. Usage: check_json.py VELTRO_CLI SCHEMA_DIR"""
import json
import os
import pathlib
import subprocess
import sys
import tempfile

import warnings

warnings.filterwarnings("ignore", category=DeprecationWarning)  # RefResolver, in newer releases than Debian's
import jsonschema  # noqa: E402
from jsonschema import RefResolver  # noqa: E402

# check_json.py --document COMMAND FILE SCHEMA_DIR: one saved document (from a test that
# needs a server) against the command's schema.
single = sys.argv[1] == "--document"
if single:
    command_name, document_file, schema_dir = sys.argv[2], sys.argv[3], pathlib.Path(sys.argv[4])
else:
    cli, schema_dir = sys.argv[1], pathlib.Path(sys.argv[2])
store = {}
for path in schema_dir.glob("*.schema.json"):
    schema = json.loads(path.read_text())
    jsonschema.Draft202012Validator.check_schema(schema)
    store[schema["$id"]] = schema


def validator(command):
    schema = store[f"https://tevrak-x-veltro.invalid/schemas/{command}.schema.json"]
    return jsonschema.Draft202012Validator(schema, resolver=RefResolver.from_schema(schema, store=store))


failures = []

if single:
    document = json.loads(pathlib.Path(document_file).read_text())
    errors = [e.message for e in validator(command_name).iter_errors(document)]
    print("\n".join(errors) or f"{document_file} matches the {command_name} schema")
    sys.exit(1 if errors else 0)


def check(command, args, exit_code, lines=False, stdin=None, expect_error=None):
    run = subprocess.run([cli, command, "--json", *args], input=stdin, capture_output=True, timeout=120)
    what = " ".join([command, *args])
    out = run.stdout.decode()
    if run.returncode != exit_code:
        failures.append(f"{what}: exit {run.returncode}, not {exit_code}: {run.stderr.decode()}")
    documents = out.splitlines()
    if not lines and len(documents) != 1:
        failures.append(f"{what}: {len(documents)} lines, not one document")
    for text in documents:
        try:
            document = json.loads(text)
        except ValueError as e:
            failures.append(f"{what}: not JSON ({e}): {text[:80]}")
            continue
        for error in validator(command).iter_errors(document):
            failures.append(f"{what}: {error.message} at {list(error.absolute_path)}")
    if documents:
        last = json.loads(documents[-1])
        # Errors carry the exit code; a success has no error. decode's verdict on a stream
        # that is not one valid transfer is its result, with exit code 1, as is diff's on files
        # that differ.
        verdict = (command == "decode" and last.get("valid") is False) or (command == "diff" and last.get("same") is False)
        if ("error" in last or verdict) != (exit_code != 0):
            failures.append(f"{what}: the last line does not match exit code {exit_code}: {documents[-1][:120]}")
        if "error" in last and last["error"]["code"] != exit_code:
            failures.append(f"{what}: error code {last['error']['code']}, exit code {exit_code}")
        if expect_error and expect_error not in last.get("error", {}).get("message", ""):
            failures.append(f"{what}: error does not say {expect_error!r}: {documents[-1][:160]}")
    return out


with tempfile.TemporaryDirectory() as folder:
    folder = pathlib.Path(folder)
    mapping = pathlib.Path(__file__).resolve().parents[1] / "regressions/mapping/loads-base64-attribute-as-plain-text.veltro"
    firmware = folder / "tevrak_3x_fw.bin"
    firmware.write_bytes(bytes(range(256)) * 3)
    bad = folder / "bad.veltro"
    bad.write_text("<map>\n<a>\n</map>")

    check("dump", ["--mode", "7", "--model", "8"], 0)
    check("dump", [str(bad)], 1, expect_error="mismatched tag")
    check("dump", ["--mode", "12"], 2, expect_error="--mode takes")
    user = folder / "user.veltro"
    user.write_text('<map mode="User Defined"><controls/></map>')
    check("dump", ["--mode", "2", str(user)], 2, expect_error="is a mapping of mode 7 (User Defined), but --mode")
    check("send", ["--emulate", "normal", "--mode", "2", str(user)], 2, lines=True, expect_error="--mode names mode 2")
    check("describe", [str(mapping)], 0)
    check("describe", ["--model", "8", str(mapping)], 0)
    check("describe", [str(folder / "missing.veltro")], 1, expect_error="no such file")
    check("describe", [], 2)
    check("card", [str(mapping), "--out", str(folder / "card.svg")], 0)
    check("card", ["--model", "8", str(mapping), "--out", str(folder / "card.png")], 0)
    check("card", [str(mapping)], 2, expect_error="--out")
    check("card", [str(folder / "missing.veltro"), "--out", str(folder / "card.svg")], 1, expect_error="no such file")
    check("send", ["--emulate", "normal", "--mode", "user defined"], 0, lines=True)
    check("send", ["--port", "no such port"], 1, lines=True, expect_error="No MIDI port")
    check("send", ["--emulate", "upgrade"], 1, lines=True)
    # The recorded unit is a Tevrak 3: a --model naming another is refused before anything is sent.
    replayed = pathlib.Path(__file__).resolve().parents[1] / "recordings/send-user-defined.jsonl"
    check("send", ["--emulate", str(replayed), "--model", "8"], 2, lines=True, expect_error="--model 8 names a Tevrak 8")
    check("ports", [], 0)
    check("ports", ["--emulate", "normal"], 0)
    check("firmware-dump", [str(firmware)], 0)
    check("firmware-dump", [str(folder / "gone_fw.bin")], 1)
    page = folder / "tevrak_3x_page.bin"
    page.write_text("<!DOCTYPE html>\n" + "<p>Not Found</p>\n" * 64)
    check("firmware-dump", [str(page)], 1, expect_error="text, not a firmware image")
    # dump's own text, decoded.
    text = subprocess.run([cli, "dump", "--mode", "7"], capture_output=True).stdout
    check("decode", ["-"], 0, stdin=text)
    check("decode", ["-"], 1, stdin=b"F0 1D\nnot hex\n")
    check("decode", ["-"], 1, stdin=b"\xff\xfe")
    # A rehearsal writes the emulated unit; its line goes to standard error.
    events = check("upgrade", ["--yes", "--emulate", "normal", "--file", str(firmware)], 0, lines=True)
    if '"event":"progress"' not in events or '"percent":100' not in events:
        failures.append("upgrade: no progress to 100 % among its events")
    check("upgrade", ["--emulate", "normal", "--file", str(firmware)], 2, expect_error="--json needs --yes")
    other = folder / "tevrak_8x_fw.bin"
    other.write_bytes(firmware.read_bytes())
    check("upgrade", ["--yes", "--emulate", "normal", "--file", str(other)], 1, lines=True,
          expect_error="named for another model")
    waiting = check("upgrade", ["--yes", "--emulate", "upgrade", "--file", str(firmware)], 3, lines=True,
                    expect_error="--recover")
    recover = json.loads(waiting.splitlines()[-1])["error"].get("recoverCommand", "")
    if not recover.startswith("veltro-cli upgrade --recover --model 3 --file "):
        failures.append(f"upgrade: a unit left waiting, but no recoverCommand: {waiting.splitlines()[-1]}")
    monitored = check("monitor", ["--emulate", "normal", "--play"], 0, lines=True)
    if '"event":"message"' not in monitored or '"ok":true' not in monitored:
        failures.append("monitor: no message or no ok summary in a rehearsal")
    check("monitor", ["--emulate", "normal", "--count", "1", "--seconds", "1"], 0, lines=True)
    check("monitor", ["--port", "no such port"], 1, lines=True, expect_error="No MIDI port")
    check("monitor", ["--play"], 2, lines=True, expect_error="--play goes with --emulate normal")
    # A replay that departs from its recording: one error, the departure first.
    fixtures = pathlib.Path(__file__).resolve().parent.parent / "recordings"
    departed = check("send", ["--mode", "3", "--emulate", str(fixtures / "send-user-defined.jsonl")], 1, lines=True,
                     expect_error="replay: message 1")
    if sum('"error"' in line for line in departed.splitlines()) != 1:
        failures.append(f"send: a departed replay gives more than one error: {departed}")
    # Recordings, made here and kept as fixtures, line by line against their schema.
    made = folder / "made.jsonl"
    subprocess.run([cli, "send", "--emulate", "normal", "--record", str(made)], capture_output=True, check=True)
    monitored = folder / "monitored.jsonl"
    subprocess.run([cli, "monitor", "--emulate", "normal", "--play", "--record", str(monitored)], capture_output=True,
                   check=True)
    check("monitor", ["--emulate", str(monitored)], 0, lines=True)
    check("send", ["--emulate", "normal", "--record", str(bad)], 1, lines=True, expect_error="not a recording")
    check("send", ["--emulate", "normal", "--record", str(user), str(user)], 2, lines=True,
          expect_error="--record names a file the command reads")
    fixtures = pathlib.Path(__file__).resolve().parents[1] / "recordings"
    for recording in [made, monitored, *sorted(fixtures.glob("*.jsonl"))]:
        for number, text in enumerate(recording.read_text().splitlines(), 1):
            for error in validator("recording").iter_errors(json.loads(text)):
                failures.append(f"{recording.name}:{number}: {error.message}")
    scripted = check("script", ["-e", '(display "hi") (+ 1 2)'], 0)
    if json.loads(scripted).get("values") != ["3"]:
        failures.append(f"script: the values are not the expression's: {scripted}")
    check("script", ["-e", "(car 5)"], 1, expect_error="car: not a pair")
    # Each save names the file and the mode it holds.
    saving = check("script", ["-e", f'(mode 7) (save "{folder / "saved"}")'], 0)
    if json.loads(saving).get("saved") != [{"file": str(folder / "saved.veltro"), "kind": "mapping",
                                            "mode": {"number": 7, "name": "User Defined"}}]:
        failures.append(f"script: saved does not name the file and its mode: {saving}")
    # A setup holds its model and the mode it selects; every command that takes a mapping takes one.
    setup = folder / "stage.veltroset"
    saving = check("script", ["-e", f'(model 8) (mode 7) (set-control! 1 "cc" 3 7) (mode 3) (save-setup "{folder / "stage"}")'], 0)
    if json.loads(saving).get("saved") != [{"file": str(setup), "kind": "setup",
                                            "mode": {"number": 3, "name": "Logic"},
                                            "product": {"model": 8, "productId": 151, "name": "Tevrak 8"}}]:
        failures.append(f"script: saved does not name the setup, its mode and its model: {saving}")
    described = json.loads(check("describe", [str(setup)], 0))
    if described.get("modelFrom") != "file" or not described.get("userDefinedTable"):
        failures.append(f"describe: a setup's model or its User Defined table is missing: {str(described)[:160]}")
    check("describe", ["--model", "3", str(setup)], 2, expect_error="is a setup of model 8 (Tevrak 8), but --model")
    check("dump", [str(setup)], 0)
    check("dump", ["--mode", "2", str(setup)], 2, expect_error="is a setup of mode 3 (Logic), but --mode")
    check("send", ["--emulate", "normal", "--model", "8", str(setup)], 0, lines=True)
    check("send", ["--emulate", "normal", str(setup)], 2, lines=True, expect_error="but the port Tevrak 3X MIDI")
    check("monitor", ["--emulate", "normal", "--model", "8", "--play", "--mapping", str(setup)], 0, lines=True)
    compared = json.loads(check("diff", [str(setup), str(user)], 1))
    if compared.get("model") != {"from": "Tevrak 8", "to": "Tevrak 3"}:
        failures.append(f"diff: a setup against a mapping file does not name the models: {str(compared)[:160]}")
    check("diff", [str(setup), str(bad)], 2, expect_error="mismatched tag")
    check("script", ["-"], 1, stdin=b"(+ 1", expect_error="not closed")
    check("script", ["-"], 1, stdin=b"\xff\xfe", expect_error="not UTF-8")
    check("script", [], 2, expect_error="script needs a FILE")
    # The parser's errors are JSON too, wherever --json stands; a command it does not know
    # names none.
    for args in (["frobnicate", "--json"], ["help", "nope", "--json"], ["dump", "--json=1"],
                 ["dump", "--json", b"\xff"]):
        run = subprocess.run([cli, *args], capture_output=True)
        what = " ".join(map(str, args))
        try:
            document = json.loads(run.stdout)
        except ValueError:
            failures.append(f"{what}: not one JSON document: {run.stdout[:120]!r}")
            continue
        command = document.get("command") or "dump"
        for error in validator(command).iter_errors(document):
            failures.append(f"{what}: {error.message}")
        if run.returncode != 2 or document.get("error", {}).get("code") != 2 or run.stderr:
            failures.append(f"{what}: exit {run.returncode}, {document}, {run.stderr[:80]!r}")
    other_order = folder / "other-order.veltro"
    other_order.write_text('<map  base64:x="-1.AAAA"\n  mode="Cubase" />\n')  # the same, written otherwise
    check("diff", [str(mapping), str(other_order)], 0)
    differs = check("diff", [str(mapping), str(user)], 1)
    if not json.loads(differs)["differences"]:
        failures.append(f"diff: files of two modes, but no difference listed: {differs[:160]}")
    check("diff", [str(mapping), str(bad)], 2, expect_error="mismatched tag")
    check("diff", [str(mapping)], 2, expect_error="diff needs two mapping or setup files")
    check("catalogue", ["--server-url", "https://127.0.0.1:9/"], 1)
    check("catalogue", ["--server-url", "http://example.invalid/"], 2)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("every command's JSON matches its schema")
