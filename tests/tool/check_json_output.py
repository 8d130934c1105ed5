#!/usr/bin/python3
"""Checks what wr745nctl --json printed against the JSON Schemas in schema/.

Usage: check_json_output.py SCHEMA_DIR router|fleet|backup < OUTPUT

router: one document, against router.schema.json.
backup: one document, against backup.schema.json (a backup file).
fleet:  JSON lines; each against fleet-row.schema.json, but for a summary
        line, which only the last line may be (fleet-summary.schema.json).
Prints every problem, one a line, and exits with status 1 when there is any.
"""
import json
import pathlib
import sys

from jsonschema import Draft202012Validator


def validator(schema_dir, name):
    """A validator of schema NAME that finds the other schemas of SCHEMA_DIR by
    their "$id", never where the ids point (the installed copies)."""
    schemas = {
        path.name: json.loads(path.read_text(encoding="utf-8"))
        for path in schema_dir.glob("*.schema.json")
    }
    schema = schemas[f"{name}.schema.json"]
    Draft202012Validator.check_schema(schema)
    try:
        from referencing import Registry, Resource
    except ImportError:  # jsonschema before 4.18: a resolver with a store
        from jsonschema import RefResolver
        store = {s["$id"]: s for s in schemas.values()}
        return Draft202012Validator(schema, resolver=RefResolver(schema["$id"], schema, store=store))
    registry = Registry().with_resources(
        (contents["$id"], Resource.from_contents(contents)) for contents in schemas.values()
    )
    return Draft202012Validator(schema, registry=registry)


def problems(validator_, document, where):
    for error in sorted(validator_.iter_errors(document), key=lambda e: list(e.path)):
        path = "/".join(str(part) for part in error.path) or "(document)"
        yield f"{where}: {path}: {error.message}"


def main():
    schema_dir, shape = pathlib.Path(sys.argv[1]), sys.argv[2]
    lines = [line for line in sys.stdin.read().split("\n") if line.strip()]
    found = []
    if shape in ("router", "backup"):
        if len(lines) != 1:
            found.append(f"expected one document on one line, got {len(lines)} lines")
        router = validator(schema_dir, shape)
        for number, line in enumerate(lines, 1):
            found += problems(router, json.loads(line), f"line {number}")
    else:
        row, summary = validator(schema_dir, "fleet-row"), validator(schema_dir, "fleet-summary")
        for number, line in enumerate(lines, 1):
            document = json.loads(line)
            is_summary = isinstance(document, dict) and "summary" in document
            if is_summary and number != len(lines):
                found.append(f"line {number}: a summary before the last line")
            found += problems(summary if is_summary else row, document, f"line {number}")
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
