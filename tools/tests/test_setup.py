"""The set-up: the machine's package sources, what is said when something is missing, and the root file system it made."""

import os
import subprocess
import unittest

import suite

KEYS = "/usr/share/keyrings/debian-archive-keyring.gpg"
ONE_LINE = """\
# The machine's.
deb http://mirror.example/debian bookworm main contrib # and a comment
deb-src http://sources.example/debian bookworm main
deb [arch=amd64 signed-by=/keys/a.gpg,/keys/b.gpg trusted=yes] http://signed.example/debian/ bookworm main
  deb\thttp://tabs.example/packages\tbookworm\tmain
deb http://security.example/debian-security bookworm-security main
deb http://old.example/debian stretch/updates main
deb http://flat.example/ ./
deb http://others.example/apt stable other
deb cdrom:[Debian]/ bookworm main
"""
STANZAS = """\
Types: deb
# The machine's.
URIs: http://first.example/debian
 http://second.example/ports
Suites: bookworm bookworm-updates
Components: main
Signed-By: /keys/a.gpg

Enabled: no
Types: deb
URIs: http://off.example/debian
Suites: bookworm
Components: main

Types: deb-src
URIs: http://sources.example/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://inline.example/debian
Suites: bookworm
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEY865UxYJKwYBBAHaRw8BAQdA
 -----END PGP PUBLIC KEY BLOCK-----
"""
WITHOUT_MIRROR = "; add a Debian mirror there, or name a Python 2.7 in MORVESK_PYTHON\n"


class Sources(unittest.TestCase):
    """The mirrors of the machine's configuration, in both of its forms."""

    def setUp(self):
        self.folder = suite.scratch_folder()
        self.addCleanup(suite.remove_folder, self.folder)

    def awk(self, program, text, *variables):
        words = ["awk"]
        for variable in variables:
            words += ["-v", variable]
        outcome = suite.run(words + ["-f", os.path.join(suite.TOOLS, "lib", program)], text=text)
        self.assertEqual((outcome.status, outcome.errors), (0, ""))
        return outcome.output

    def mirrors(self, stanzas):
        self.awk("sources.awk", stanzas, "folder=" + self.folder, "suites=bullseye bookworm", "keys=" + KEYS)
        result = []
        for name in sorted(os.listdir(self.folder)):
            with open(os.path.join(self.folder, name)) as source:
                result.append(source.read())
        return result

    def stanza(self, uri, rest=""):
        return "Types: deb\nURIs: %s\nSuites: bullseye bookworm\nComponents: main\n%s" % (uri, rest)

    def test_one_line_form(self):
        self.assertEqual(self.mirrors(self.awk("sources-list.awk", ONE_LINE)), [
            self.stanza("http://mirror.example/debian"),
            self.stanza("http://signed.example/debian/",
                        "Signed-By: /keys/a.gpg /keys/b.gpg %s\nTrusted: yes\n" % KEYS),
            self.stanza("http://tabs.example/packages")])

    def test_stanzas(self):
        self.assertEqual(self.mirrors(STANZAS), [
            self.stanza("http://first.example/debian", "Signed-By: /keys/a.gpg %s\n" % KEYS),
            self.stanza("http://inline.example/debian",
                        "Signed-By:\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n mDMEY865UxYJKwYBBAHaRw8BAQdA\n"
                        " -----END PGP PUBLIC KEY BLOCK-----\n"),
            self.stanza("http://second.example/ports", "Signed-By: /keys/a.gpg %s\n" % KEYS)])


class Missing(unittest.TestCase):
    """One line for whatever is missing; nothing is left behind."""

    def setUp(self):
        self.folder = suite.scratch_folder()
        self.addCleanup(suite.remove_folder, self.folder)
        self.apt = os.path.join(self.folder, "apt")
        os.makedirs(self.apt + "/apt.conf.d")
        self.checkout = os.path.join(self.folder, "a checkout")
        os.mkdir(self.checkout)
        subprocess.check_call(["cp", "-a", suite.TOOLS, self.checkout])

    def set_up(self, words=("root",), environment=None):
        """Runs the set-up of a fresh checkout on a machine with other package sources."""
        outcome = suite.run(["bwrap", "--dev-bind", "/", "/", "--bind", self.apt, "/etc/apt",
                             os.path.join(self.checkout, "tools", "setup")] + list(words), environment)
        if "bwrap:" in outcome.errors:
            self.skipTest(outcome.errors.strip())
        return outcome

    def local_files(self):
        return sorted(os.listdir(os.path.join(self.checkout, ".local")))

    def test_no_mirror(self):
        outcome = self.set_up()
        self.assertEqual((outcome.status, outcome.output, outcome.errors), (
            2, "", "set-up: fetching the receiver's root file system (Python 2.7 and what belongs to it)\n"
                   "set-up: no mirror of the machine's apt sources delivers Debian's suites bullseye bookworm: "
                   "there is none in /etc/apt" + WITHOUT_MIRROR))
        self.assertEqual(self.local_files(), ["lock"])

    def test_mirror_that_does_not_answer(self):
        with open(self.apt + "/sources.list", "w") as target:
            target.write("deb http://me:secret@127.0.0.1:9/debian bookworm main\n")
        outcome = self.set_up()
        self.assertEqual((outcome.status, outcome.output), (2, ""))
        lines = outcome.errors.splitlines(True)
        self.assertEqual(len(lines), 2, outcome)
        self.assertTrue(lines[1].startswith("set-up: no mirror of the machine's apt sources delivers Debian's suites "
                                            "bullseye bookworm: Failed to fetch http://127.0.0.1:9/debian"), outcome)
        self.assertTrue(lines[1].endswith(WITHOUT_MIRROR), outcome)
        self.assertNotIn("secret", outcome.errors)
        self.assertEqual(self.local_files(), ["lock"])

    def test_no_mirror_but_another_interpreter(self):
        interpreter = os.path.join(suite.TOOLS, "python")
        outcome = self.set_up(environment={"MORVESK_PYTHON": interpreter})
        self.assertEqual((outcome.status, outcome.errors.splitlines(True)[-1]), (
            0, "set-up: going on with %s; the virtual receiver needs the root file system\n" % interpreter))

    def test_an_interrupted_set_up_is_repeated(self):
        work = os.path.join(self.checkout, ".local", "work.half-done")
        os.makedirs(os.path.join(work, "root", "usr", "bin"))
        self.assertEqual(self.set_up().status, 2)
        self.assertEqual(self.local_files(), ["lock"])

    def path_with(self, **programs):
        """A folder for the search path: some of the machine's programs, and scripts in the place of others."""
        folder = os.path.join(self.checkout, "path")
        os.makedirs(folder)
        for name in ("bash", "cat", "dirname", "env", "flock", "head", "mkdir", "readlink", "rm", "sed", "sh", "stat", "cmake"):
            os.symlink(subprocess.check_output(["which", name]).strip(), os.path.join(folder, name))
        for name, text in programs.items():
            name = os.path.join(folder, name.replace("_", "-"))
            with open(name, "w") as target:
                target.write("#!/bin/sh\n" + text)
            os.chmod(name, 0o755)
        return folder

    def test_packages_for_somebody_without_rights(self):
        path = self.path_with(apt_get="exit 1\n")
        os.mkdir(self.checkout + "/.local", 0o777)
        os.chmod(self.checkout + "/.local", 0o777)
        outcome = suite.run(["unshare", "--user", "env", "PATH=" + path, self.checkout + "/tools/setup"])
        if "unshare:" in outcome.errors:
            self.skipTest(outcome.errors.strip())
        self.assertEqual((outcome.status, outcome.output, outcome.errors), (
            2, "", "set-up: packages are missing; have root run: apt-get install --no-install-recommends "
                   "g++ ninja-build bubblewrap\n"))

    def test_packages_on_a_machine_without_apt(self):
        outcome = suite.run([self.checkout + "/tools/setup"], {"PATH": self.path_with()})
        self.assertEqual((outcome.status, outcome.output, outcome.errors), (
            2, "", "set-up: the machine lacks (names of Debian's packages): g++ ninja-build bubblewrap; "
                   "install them and start again\n"))

    def test_packages_that_cannot_be_installed(self):
        path = self.path_with(sudo='shift\nexec "$@"\n', apt_get="echo E: Unable to locate package g++ >&2\nexit 100\n")
        outcome = suite.run([self.checkout + "/tools/setup"], {"PATH": path})
        self.assertEqual((outcome.status, outcome.output, outcome.errors), (
            2, "", "set-up: installing packages of the machine: g++ ninja-build bubblewrap\n"
                   "set-up: the package index could not be renewed, going on with the one that is there\n"
                   "set-up: apt-get could not install them: Unable to locate package g++\n"))

    def test_packages_are_installed_for_all_that_is_missing(self):
        path = self.path_with(sudo='shift\nexec "$@"\n', apt_get='echo "$@" >>"$0.log"\n'
                              "echo pmstatus:g++:50.0:Installing >&3\necho pmstatus:g++:100.0:Installed >&3\n")
        outcome = suite.run([self.checkout + "/tools/setup"], {"PATH": path})
        self.assertTrue(outcome.errors.startswith("set-up: installing packages of the machine: g++ ninja-build bubblewrap\n"
                                                  "set-up: installing: 50 %\nset-up: installing: 100 %\n"), outcome)
        with open(path + "/apt-get.log") as source:
            asked = source.read().splitlines()
        self.assertTrue(asked[0].endswith(" update"), asked)
        self.assertTrue(asked[1].endswith(" install --no-install-recommends g++ ninja-build bubblewrap"), asked)

    def test_wrong_set(self):
        for words, text in ((["everything"], "set-up: no set 'everything': say root, run or test\n"),
                            (["run", "test"], "set-up: one name is enough: root, run or test\n")):
            outcome = suite.run([os.path.join(self.checkout, "tools", "setup")] + words)
            self.assertEqual((outcome.status, outcome.output, outcome.errors), (2, "", text))


class Made(unittest.TestCase):
    """What the set-up has made in this checkout."""

    def setUp(self):
        if not os.path.exists(os.path.join(suite.ROOT, ".made-of")):
            self.skipTest("there is no root file system: the tests are run with another interpreter")

    def test_second_set_up_does_nothing(self):
        made = os.stat(suite.ROOT).st_ino
        outcome = suite.run([os.path.join(suite.TOOLS, "setup"), "root"])
        self.assertEqual((outcome.status, outcome.output, outcome.errors), (0, "", ""))
        self.assertEqual(os.stat(suite.ROOT).st_ino, made)

    def test_nobody_writes_to_the_root_file_system(self):
        writable = subprocess.check_output(["find", suite.ROOT, "-type", "f", "-perm", "/222"])
        self.assertEqual(writable, "")

    def test_links_stay_inside(self):
        found = subprocess.check_output(["find", suite.ROOT, "-type", "l", "-lname", "*%s*" % suite.CHECKOUT])
        self.assertEqual(found, "")

    def test_busybox_names_are_files_of_their_own(self):
        for name in ("sh", "tar", "gzip", "cp", "rm"):
            path = os.path.join(suite.ROOT, "bin", name)
            self.assertFalse(os.path.islink(path), path)
            self.assertTrue(os.path.samefile(path, os.path.join(suite.ROOT, "usr/bin/busybox")), path)
            self.assertTrue(os.path.isfile(os.path.join(suite.ROOT, "usr/lib/gnu-tools", name)), name)

    def test_interpreters(self):
        program = ("import bz2, ctypes, curses, hashlib, json, readline, sqlite3, ssl, sys, urllib2, zlib\n"
                   "print sys.version.split()[0], sys.prefix, hasattr(sys, 'gettotalrefcount')")
        for options, counts in (([], False), (["--debug"], True)):
            outcome = suite.run([suite.INTERPRETER] + options + ["-c", program], folder="/")
            self.assertEqual((outcome.status, outcome.output.splitlines()[0]),
                             (0, "2.7.18 %s %s" % (os.path.join(suite.ROOT, "usr"), counts)), outcome)

    def test_interpreter_of_ones_own(self):
        name = os.path.join(suite.ROOT, "usr/bin/python2.7")
        outcome = suite.run([suite.INTERPRETER, "-S", "-c", "import sys\nprint sys.executable, sys.argv", "a b"],
                            {"MORVESK_PYTHON": name})
        self.assertEqual((outcome.status, outcome.output), (0, "%s ['-c', 'a b']\n" % name))
        outcome = suite.run([suite.INTERPRETER, "-V"], {"MORVESK_PYTHON": "/not/there"})
        self.assertEqual((outcome.status, outcome.output, outcome.errors), (
            2, "", "tools/python: MORVESK_PYTHON names '/not/there', which is not a program\n"))


if __name__ == "__main__":
    suite.main()
