// Once the signed-in program has a quiet moment, the PDF engine loads and starts its worker: starting the
// engine is most of the time a first PDF book takes to open, and later books open without it.
import { useWhenIdle } from '@lumenleaf/common';
import { warmPDFEngine } from '@lumenleaf/new-reader';

const QUIET_WAIT_MS = 2_000;
const warm = () => void warmPDFEngine();

export function useWarmPDFEngine(): void {
  useWhenIdle(warm, QUIET_WAIT_MS);
}
