"""The lint: each kind of finding, planted in a checkout of its own."""

import os
import subprocess
import unittest

import suite

FORMATTED = """\
// Adds.
int sum(int a, int b) {
    return a + b;
}
"""

SOMEBODY = "/home" + "/somebody"


class Planted(unittest.TestCase):
    """Every check finds what was planted, and nothing in what is in order."""

    def setUp(self):
        self.folder = suite.scratch_folder()
        self.addCleanup(suite.remove_folder, self.folder)
        self.home = os.path.join(self.folder, "somebody's home")
        self.checkout = os.path.join(self.folder, "planted")
        os.mkdir(self.home)
        os.mkdir(self.checkout)
        for name in ("tools", ".clang-format", ".clang-tidy"):
            subprocess.check_call(["cp", "-a", os.path.join(suite.CHECKOUT, name), self.checkout])
        subprocess.check_call(["rm", "-rf", os.path.join(self.checkout, "tools", "tests")])
        subprocess.check_call(["git", "init", "-q", self.checkout])

    def plant(self, path, text, mode=0o644):
        path = os.path.join(self.checkout, path)
        if not os.path.isdir(os.path.dirname(path)):
            os.makedirs(os.path.dirname(path))
        with open(path, "w") as target:
            target.write(text)
        os.chmod(path, mode)

    def lint(self, *checks):
        return suite.run([os.path.join(self.checkout, "tools", "lint")] + list(checks),
                         {"MORVESK_PYTHON": os.path.join(suite.TOOLS, "python"), "HOME": self.home, "LC_ALL": "C.UTF-8"})

    def check(self, name, findings, status=1):
        outcome = self.lint(name)
        self.assertEqual((outcome.output, outcome.errors, outcome.status), (findings, "lint: %s\n" % name, status))

    def test_nothing_to_find(self):
        self.plant("plugin/src/sum.cpp", FORMATTED)
        self.plant("receiver/fine.py", '"""Says so."""\n\n\ndef answer():\n    """The answer."""\n    return 42\n')
        self.plant("fine", '#!/usr/bin/env bash\necho "$HOME"\n', 0o755)
        outcome = self.lint("format", "cppcheck", "shell", "python", "words")
        self.assertEqual((outcome.output, outcome.errors, outcome.status),
                         ("", "lint: format\nlint: cppcheck\nlint: shell\nlint: python\nlint: words\n", 0))

    def test_format(self):
        self.plant("plugin/src/sum.cpp", FORMATTED.replace("    return", "  return"))
        outcome = self.lint("format")
        self.assertEqual(outcome.status, 1)
        self.assertEqual(outcome.errors.splitlines()[:2], [
            "lint: format",
            "plugin/src/sum.cpp:2:24: error: code should be clang-formatted [-Wclang-format-violations]"])

    def test_tidy(self):
        self.plant("plugin/src/sum.cpp", "int* nothing() {\n    return 0;\n}\n")
        self.plant("plugin/src/more.cpp", FORMATTED)
        folder = os.path.join(self.checkout, "build", "release")
        os.makedirs(folder)
        with open(os.path.join(folder, "compile_commands.json"), "w") as target:
            target.write('[{"directory": "%s", "command": "c++ -c plugin/src/sum.cpp", "file": "%s/plugin/src/sum.cpp"}]'
                         % (self.checkout, self.checkout))
        outcome = self.lint("tidy")
        self.assertEqual(outcome.status, 1)
        self.assertEqual(outcome.errors, "lint: tidy\nlint: plugin/src/more.cpp is not built by build/release: "
                                         "clang-tidy does not look at it\n")
        self.assertIn("plugin/src/sum.cpp:2:12: error: use nullptr [modernize-use-nullptr,-warnings-as-errors]\n",
                      outcome.output)

    def test_tidy_before_the_first_build(self):
        outcome = self.lint("tidy")
        self.assertEqual((outcome.status, outcome.errors),
                         (1, "lint: tidy\nlint: build/release has not been configured yet: run ./test once\n"))

    def test_cppcheck(self):
        self.plant("plugin/src/sum.cpp", "int sum() {\n    int a[2] = {1, 2};\n    return a[2];\n}\n")
        outcome = self.lint("cppcheck")
        self.assertEqual((outcome.status, outcome.errors), (1, "lint: cppcheck\n" "plugin/src/sum.cpp:3: error: Array "
                         "'a[2]' accessed at index 2, which is out of bounds. [arrayIndexOutOfBounds]\n"))

    def test_shell(self):
        self.plant("odd", "#!/bin/sh\nrm $1\n", 0o755)
        self.plant("part.sh", "# shellcheck shell=bash\ncd $1\n")
        self.check("shell", "odd:2:4: note: Double quote to prevent globbing and word splitting. [SC2086]\n"
                            "part.sh:2:1: warning: Use 'cd ... || exit' or 'cd ... || return' in case cd fails. [SC2164]\n"
                            "part.sh:2:4: note: Double quote to prevent globbing and word splitting. [SC2086]\n")

    def test_python(self):
        self.plant("a.py", "def f():\n    def local():\n        pass\n\ndef _hidden():\n    pass\n\nclass C(object):\n"
                           "    def m(self):\n        pass\n    def _n(self):\n        pass\n    def setUp(self):\n        pass\n")
        self.plant("b.py", "def f(:\n    pass\n")
        self.plant("c", "#!/usr/bin/env python2.7\nprint 1\n", 0o755)
        self.plant("d.py", '"""Python 3."""\nprint("a", end="")\n')
        self.plant("test_e.py", "def helper():\n    pass\n")
        self.check("python", "a.py:1: the module has no docstring\na.py:1: f has no docstring\na.py:8: C has no docstring\n"
                             "a.py:9: m has no docstring\n"
                             "b.py:1: Python 2.7 cannot read it: invalid syntax\n"
                             "c:1: the module has no docstring\n"
                             "d.py:2: Python 2.7 cannot read it: invalid syntax\n"
                             "test_e.py:1: the module has no docstring\n")

    def test_words(self):
        self.plant(os.path.join(self.home, ".npmrc"), "registry=https://me:secret@packages.example:8443/npm/\n")
        self.plant("a.md", "See https://packages.example/x, not otherpackages.example.org.\n")
        self.plant("b.sh", "cd '%s/build' && cat %s/x/y\n" % (self.checkout, self.home))
        self.plant("c.py", "HOME = '%s'\n" % SOMEBODY)
        self.plant("d.py", "HOME = 'a/home/somebody', '/home', '/homeless/b'\n")
        self.check("words", "a.md:1: host of a package registry: See https://packages.example/x, "
                            "not otherpackages.example.org.\n"
                            "b.sh:1: path of this machine: cd '%s/build' && cat %s/x/y\n"
                            "c.py:1: path of this machine: HOME = '%s'\n" % (self.checkout, self.home, SOMEBODY))

    def test_what_git_ignores(self):
        self.plant(".gitignore", "/made/\n")
        self.plant("made/odd.py", "def f():\n    pass\n")
        self.check("python", "", 0)

    def test_wrong_name(self):
        outcome = self.lint("spelling")
        self.assertEqual((outcome.status, outcome.errors), (
            2, "lint: no check 'spelling'; there are: format tidy cppcheck shell python words\n"))


if __name__ == "__main__":
    suite.main()
