"""Output names of a conversion into a folder, as siftcat -o DIR -r gives them."""
import os
import tempfile
import unittest
from pathlib import Path

from tests import support  # noqa: F401 - puts the package on the path
from slatefeed_filters.naming import OutputNames, plan


class Names(unittest.TestCase):
    def test_names_in_order(self):
        # (case, inputs' names relative to their argument in input order, names expected)
        cases = [
            ("last extension replaced", ["page.html", "a.b.wpd", "sub/x.htm"],
             ["page.txt", "a.b.txt", "sub/x.txt"]),
            ("no extension keeps its name", ["README", ".hidden", "sub/notes", "sub.d/.hidden"],
             ["README.txt", ".hidden.txt", "sub/notes.txt", "sub.d/.hidden.txt"]),
            ("the extension follows the last dot", ["..htm", "sub/..htm", "name.", "..hidden.htm"],
             ["..txt", "sub/..txt", "name.txt", "..hidden.txt"]),
            ("a taken name gets the first free number", ["a.html", "a.htm", "a.wpd", "a-2.wpd"],
             ["a.txt", "a-2.txt", "a-3.txt", "a-2-2.txt"]),
            ("folders keep names apart", ["a.html", "sub/a.html", "sub/a.htm"],
             ["a.txt", "sub/a.txt", "sub/a-2.txt"]),
            ("a text file keeps its name", ["a.txt", "a.html"], ["a.txt", "a-2.txt"]),
            ("case matters", ["A.html", "a.html"], ["A.txt", "a.txt"]),
        ]
        for case, inputs, expected in cases:
            with self.subTest(case):
                names = OutputNames(case_insensitive=False)
                self.assertEqual([names.take(name) for name in inputs], expected)

    def test_case_insensitive_as_on_windows(self):
        names = OutputNames(case_insensitive=True)
        taken = [names.take(name) for name in ("A.html", "a.htm", "SUB/b.html", "sub/B.wpd",
                                               "\u00df.html", "ss.html", "\u00c9.htm", "\u00e9.wpd")]
        self.assertEqual(taken, ["A.txt", "a-2.txt", "SUB/b.txt", "sub/B-2.txt", "\u00df.txt",
                                 "ss.txt", "\u00c9.txt", "\u00e9-2.txt"])


class Plan(unittest.TestCase):
    def test_arguments_in_order_folders_in_byte_order(self):
        with tempfile.TemporaryDirectory() as work:
            root = Path(work)
            for name in ("tree/b.html", "tree/a/z.html", "tree/a.html", "tree/B.htm",
                         "tree/skip.png", "tree/\u00e9.html", "tree/a/deep/y.wpd", "x/page.html",
                         "tree/e.html"):
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_bytes(b"")
            if hasattr(os, "symlink"):
                os.symlink(root / "tree", root / "tree" / "loop")  # not followed
            wanted = lambda path: not path.endswith(".png")  # noqa: E731
            planned = plan([str(root / "x" / "page.html"), str(root / "tree"),
                            str(root / "tree" / "a.html")], wanted, case_insensitive=False)
            got = [(os.path.relpath(path, work), name) for path, name, _ in planned]
        self.assertEqual(got, [
            ("x/page.html", "page.txt"),
            ("tree/B.htm", "B.txt"),
            ("tree/a/deep/y.wpd", "a/deep/y.txt"),
            ("tree/a/z.html", "a/z.txt"),
            ("tree/a.html", "a.txt"),
            ("tree/b.html", "b.txt"),
            ("tree/e.html", "e.txt"),
            ("tree/\u00e9.html", "\u00e9.txt"),
            ("tree/a.html", "a-2.txt"),
        ])


if __name__ == "__main__":
    unittest.main()
