export const EDITOR_SAMPLE_HTML: string;
