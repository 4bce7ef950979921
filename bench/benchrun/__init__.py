"""The parts of run-bench.py: what is measured, how, in which order, and the report."""
