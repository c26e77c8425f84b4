export interface EditingStep {
  type?: string;
  press?: string;
  button?: string;
  swatch?: string;
}
export const EDITING_STEPS: EditingStep[];
