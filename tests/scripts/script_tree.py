"""What the source checks' tests share: a small tree written from a table of files, and a
check of scripts/ run over it."""
import pathlib
import subprocess
import sys

SCRIPTS = pathlib.Path(__file__).resolve().parents[2] / "scripts"


def write(root, files):
    """Writes each {relative path: text} under root, making its folders."""
    for rel, text in files.items():
        p = pathlib.Path(root) / rel
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(text, encoding="utf-8")


def run(script, root):
    """Runs scripts/<script> over root: its exit status and its lines of output."""
    r = subprocess.run([sys.executable, str(SCRIPTS / script), str(root)], capture_output=True,
                       text=True)
    return r.returncode, r.stdout.splitlines()
