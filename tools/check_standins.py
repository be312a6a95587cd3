#!/usr/bin/env python3
"""Fails when a stand-in outlives the code it waits for, or hides from tools/standins.txt.

Every row of tools/standins.txt names a function that a stand-in file defines, the file, what it
waits for, and the name under which the real code will define it ("-" when the real code
defines the row's own name). The check fails when
  - a *_standin.cpp file defines a function with external linkage that has no row,
  - a row's function is not defined in its file (a stale row), or
  - a row's function, or its real name, is defined anywhere else in the tree.
Definitions are found in the sources with comments and literals blanked: free functions at
namespace scope, out-of-class member definitions (Class::Method) and member functions defined
inside a class body. Anonymous namespaces, static functions and anything inside a function
body are left out.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "tools/standins.txt"
SOURCE_DIRS = ("core", "main", "platform", "renderapi", "tests", "tools", "bench", "fuzz")
SUFFIXES = (".h", ".cpp", ".c")

NAME = r"(?:~?[A-Za-z_]\w*|operator\s*[^\s(]+)(?:\s*::\s*(?:~?[A-Za-z_]\w*|operator\s*[^\s(]+))*"
DECLARATOR = re.compile(r"(" + NAME + r")\s*$")
AFTER_PARAMS = re.compile(r"^\s*(?:const|override|final|noexcept|volatile|&|&&|\s)*"
                          r"(?:->[^{]*)?(?::.*)?$", re.S)
CLASS_HEAD = re.compile(r"\b(?:class|struct|union)\s+(?:alignas\([^)]*\)\s*)?([A-Za-z_]\w*)"
                        r"(?:\s+final)?\s*(?::[^{]*)?$", re.S)
NAMESPACE_HEAD = re.compile(r"\bnamespace\s*([A-Za-z_][\w:]*)?\s*$")
NOT_FUNCTIONS = ("if", "for", "while", "switch", "catch", "return", "sizeof", "decltype",
                 "alignas", "static_assert", "defined")


def blank(text):
    """The source with comments, string and character literals and preprocessor lines blanked,
    keeping line breaks."""
    out = []
    i, n = 0, len(text)
    line_start = True  # only blanks since the last line break
    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            k = text.find("(", i)
            delim = ")" + text[i + 2:k] + '"'
            j = text.find(delim, k)
            j = n if j < 0 else j + len(delim)
            out.append('""' + "\n" * text.count("\n", i, j))
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_"))):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        elif c == "#" and line_start:
            j = i
            while True:
                j = text.find("\n", j)
                if j < 0 or text[j - 1] != "\\":
                    break
                j += 1
            j = n if j < 0 else j
            out.append("\n" * text.count("\n", i, j))
            i = j
        else:
            out.append(c)
            i += 1
            if c == "\n":
                line_start = True
            elif c not in " \t":
                line_start = False
            continue
        line_start = False
    return "".join(out)


def without_template_head(head):
    """`head` without a leading template parameter list."""
    match = re.match(r"\s*template\s*<", head)
    if not match:
        return head
    depth = 0
    for i in range(match.end() - 1, len(head)):
        depth += {"<": 1, ">": -1}.get(head[i], 0)
        if depth == 0:
            return head[i + 1:]
    return head


def function_name(head):
    """(qualified name, text before it) when `head`, the text before a '{', ends a function's
    declarator: a name, its parameters, then only qualifiers or a constructor's initialisers."""
    depth = 0
    previous_end = 0  # where the text since the last top-level group starts
    for i, c in enumerate(head):
        if c == "(" and depth == 0:
            close = matching_paren(head, i)
            if close is None:
                return None
            match = DECLARATOR.search(head[:i])
            lead = head[previous_end:match.start()] if match else ""
            if (match and not head[:i].rstrip().endswith("]") and "=" not in lead
                    and match.group(1).split("::")[-1].strip() not in NOT_FUNCTIONS
                    and AFTER_PARAMS.match(head[close + 1:])):
                return re.sub(r"\s+", "", match.group(1)), lead
            previous_end = close + 1
        if c in "([":
            depth += 1
        elif c in ")]":
            depth -= 1
    return None


def statement_head(head):
    """`head` without a template parameter list, access labels and macro invocations that end
    without a semicolon (QUARNEL_REGISTERED_CLASS (...))."""
    head = without_template_head(head.lstrip(" \t\n),"))
    head = re.sub(r"\b(?:public|protected|private)\s*:(?!:)", " ", head)
    while True:
        match = re.match(r"\s*[A-Z][A-Z0-9_]*\s*\(", head)
        close = matching_paren(head, match.end() - 1) if match else None
        if close is None:
            return head
        head = head[close + 1:]


def matching_paren(text, at):
    depth = 0
    for i in range(at, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return None


def definitions(path):
    """(qualified name, line) of every function with external linkage defined in the file."""
    text = blank(path.read_text(errors="replace"))
    found = []
    scopes = []  # (kind, name): "ns", "anon", "class", "function", "block"
    start = 0
    for i, c in enumerate(text):
        if c == ";":
            start = i + 1
        elif c == "}":
            if scopes:
                scopes.pop()
            start = i + 1
        elif c == "{":
            head = statement_head(text[start:i])
            start = i + 1
            inside_code = any(kind in ("function", "block") for kind, _ in scopes)
            namespace = NAMESPACE_HEAD.search(head)
            klass = CLASS_HEAD.search(head)
            if inside_code:
                scopes.append(("block", None))
            elif re.search(r'\bextern\s*""\s*$', head):
                scopes.append(("ns", None))
            elif namespace:
                scopes.append(("ns", namespace.group(1)) if namespace.group(1) else ("anon", None))
            elif klass and "(" not in head and "enum" not in head.split():
                scopes.append(("class", klass.group(1)))
            else:
                function = function_name(head)
                in_class = bool(scopes) and scopes[-1][0] == "class"
                scopes.append(("function" if function else "block", None))
                if function is None:
                    continue
                internal = any(kind == "anon" for kind, _ in scopes) or (
                    not in_class and re.search(r"\bstatic\b", function[1]))
                if not internal:
                    outer = [name for kind, name in scopes[:-1] if kind in ("ns", "class") and name]
                    found.append(("::".join(outer + [function[0]]), text.count("\n", 0, i) + 1))
    return found


def read_table():
    rows = []
    for number, line in enumerate(TABLE.read_text().splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        fields = line.split()
        if len(fields) < 4:
            sys.exit(f"{TABLE.relative_to(ROOT)}:{number}: expected name, file, waits for, "
                     f"real name")
        name, source, real = fields[0], fields[1], fields[-1]
        rows.append((name, source, " ".join(fields[2:-1]), None if real == "-" else real, number))
    return rows


def main():
    rows = read_table()
    sources = sorted(p for d in SOURCE_DIRS for p in (ROOT / d).rglob("*")
                     if p.suffix in SUFFIXES and p.is_file())
    defined = {}
    for path in sources:
        rel = path.relative_to(ROOT).as_posix()
        for name, line in definitions(path):
            defined.setdefault(name, []).append((rel, line))
    faults = []
    listed = {(name, source) for name, source, _, _, _ in rows}
    for path in sources:
        rel = path.relative_to(ROOT).as_posix()
        if not rel.endswith("_standin.cpp"):
            continue
        for name, line in definitions(path):
            if (name, rel) not in listed:
                faults.append(f"{rel}:{line}: stand-in {name} has no row in tools/standins.txt")
    for name, source, waits, real, number in rows:
        where = defined.get(name, [])
        if not any(rel == source for rel, _ in where):
            faults.append(f"tools/standins.txt:{number}: {name} is not defined in {source}")
        for wanted in [name] + ([real] if real else []):
            for rel, line in defined.get(wanted, []):
                if rel != source:
                    faults.append(f"{rel}:{line}: {wanted} is defined, so the stand-in {name} "
                                  f"({source}, waiting for {waits}) must go")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} stand-in fault(s); the table is tools/standins.txt")
        return 1
    print(f"stand-ins: {len(rows)} listed, each only in its stand-in file")
    return 0


if __name__ == "__main__":
    sys.exit(main())
